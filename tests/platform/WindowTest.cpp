// Window: client size and pixels, sent and posted paints, merging of queued paints, a worker posting
// while the host pumps, the screen size, and the C interface for hosts.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "nxplatform.h"
#include "platform/Event.h"
#include "platform/Screen.h"
#include "platform/Thread.h"
#include "platform/Timer.h"
#include "platform/Window.h"

// Drives a window through its paint queue and checks what the host sees at each step. Most paint
// cases install PaintLog::Handler with a PaintLog as the user pointer, cause paints by sending,
// posting or invalidating, and let Pump deliver what is queued; the log then tells how often, on
// which thread and in what queue state the handler ran. A window holds at most one queued paint,
// so expected counts follow from merging and not from the number of posts. The screen size is
// shared by the whole process, so the tests that change it put the initial value back. The last
// tests repeat the same flow through the C functions.
extern "C" int CountPaintsFromC(void);

namespace {

using plat::Window;

// Upper limit for a wait that is expected to succeed. The wait ends as soon as a paint is queued,
// so the full time passes only when the test fails.
constexpr uint32_t kLongWaitMs = 20000;

// What a paint handler saw on each call.
struct PaintLog {
    struct Call {
        NxWindow* window;
        uint32_t threadId;
        bool anotherQueued;
    };
    // One entry per handler run, in order, so its size is also the number of paints.
    std::vector<Call> calls;
    // Called on the first paint only, e.g. to post from inside the handler.
    void (*onFirstPaint)(Window&) = nullptr;

    // Static so that it converts to the plain function pointer the window stores. The user pointer
    // must be the PaintLog given at installation, and that log must stay alive while paints can
    // still arrive.
    static void Handler(NxWindow* window, void* user) {
        auto* log = static_cast<PaintLog*>(user);
        Window* w = Window::FromHandle(window);
        // The queue state is read before onFirstPaint runs, so a paint posted by that hook does
        // not show in this entry.
        log->calls.push_back({window, plat::CurrentThreadId(), w->IsPaintQueued()});
        // The entry is already appended, so a size of 1 means the first run. Without this limit a
        // hook that posts would queue a new paint on every pump.
        if (log->calls.size() == 1 && log->onFirstPaint) log->onFirstPaint(*w);
    }
};

TEST(Window, StartsEmptyWithNothingQueued) {
    Window window;
    EXPECT_EQ(window.ClientWidth(), 0);
    EXPECT_EQ(window.ClientHeight(), 0);
    EXPECT_FALSE(window.IsPaintQueued());
    EXPECT_EQ(window.Pump(), 0);
    EXPECT_EQ(Window::FromHandle(window.Handle()), &window);
}

// Client size in pixels, used for sizes that must be accepted and for those that must be refused.
struct SizeCase {
    int width, height;
};
class WindowResize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowResize, GivesAClientSizedSurfaceOfZeroPixels) {
    auto [width, height] = GetParam();
    Window window;
    ASSERT_TRUE(window.Resize(7, 5));
    // Marks the last pixel of the 7 x 5 surface, so zeros found later come from the second Resize
    // and not from a fresh window. No case is itself 7 x 5, because an unchanged size would keep
    // the mark.
    window.Pixels().Row(4)[6] = 0xFF112233u;
    ASSERT_TRUE(window.Resize(width, height));
    const plat::PixelSurface& pixels = window.Pixels();
    EXPECT_EQ(window.ClientWidth(), width);
    EXPECT_EQ(window.ClientHeight(), height);
    EXPECT_EQ(pixels.Width(), width);
    EXPECT_EQ(pixels.Height(), height);
    // The stride counts bytes, at four per pixel: a width of 3 gives 12.
    EXPECT_EQ(pixels.Stride(), 4 * width);
    for (int y = 0; y < height; ++y) {
        // Rows follow each other without padding, and this offset counts pixels: at width 640, row
        // 2 starts 1280 pixels in.
        EXPECT_EQ(pixels.Row(y), pixels.Pixels() + y * width);
        for (int x = 0; x < width; ++x) ASSERT_EQ(pixels.Row(y)[x], 0u) << x << "," << y;
    }
    EXPECT_FALSE(window.IsPaintQueued()) << "resizing queues no paint";
}
// 16384 is the longest side accepted. Pairing it with 2 keeps the surface at 128 KiB. A zero side
// is valid too: 3 x 0 keeps its width and has no rows.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowResize,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{640, 480}, SizeCase{3, 0}, SizeCase{0, 0},
                                           SizeCase{1023, 1}, SizeCase{16384, 2}, SizeCase{2, 16384}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the "x" between the numbers, as in 640x480.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(Window, ResizeToTheSameSizeKeepsThePicture) {
    Window window;
    ASSERT_TRUE(window.Resize(4, 3));
    window.Pixels().Row(2)[3] = 0xFF00FF00u;
    ASSERT_TRUE(window.Resize(4, 3));
    EXPECT_EQ(window.Pixels().Row(2)[3], 0xFF00FF00u);
}

TEST(Window, ImpossibleSizesFailAndLeaveTheWindowAsItWas) {
    Window window;
    ASSERT_TRUE(window.Resize(8, 2));
    window.Pixels().Row(1)[7] = 0xAABBCCDDu;
    // Covers a negative and a too long value for either side. In the last pair both numbers fit an
    // int but their product, 2 to the power 60, does not fit 32 bits.
    for (SizeCase bad : {SizeCase{-1, 10}, SizeCase{10, -1}, SizeCase{16385, 1}, SizeCase{1, 16385},
                         SizeCase{1 << 30, 1 << 30}}) {
        EXPECT_FALSE(window.Resize(bad.width, bad.height)) << bad.width << " x " << bad.height;
        EXPECT_EQ(window.ClientWidth(), 8);
        EXPECT_EQ(window.ClientHeight(), 2);
        EXPECT_EQ(window.Pixels().Row(1)[7], 0xAABBCCDDu);
    }
}

TEST(Window, SendRunsTheHandlerAtOnceOnTheCallersThreadAndLeavesTheQueueAlone) {
    Window window;
    PaintLog log;
    window.SetPaintHandler(PaintLog::Handler, &log);
    window.SendPaint();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].window, window.Handle());
    EXPECT_EQ(log.calls[0].threadId, plat::CurrentThreadId());
    EXPECT_FALSE(log.calls[0].anotherQueued);

    // The send must run the handler directly and leave this queued paint in place, so the handler
    // sees it and it is still there afterwards.
    window.PostPaint();
    window.SendPaint();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_TRUE(log.calls[1].anotherQueued) << "a paint sent while one is queued sees it waiting";
    EXPECT_TRUE(window.IsPaintQueued());
}

TEST(Window, PostsWhileAPaintIsQueuedMergeIntoIt) {
    Window window;
    PaintLog log;
    window.SetPaintHandler(PaintLog::Handler, &log);
    window.PostPaint();
    window.Invalidate();
    window.PostPaint();
    EXPECT_TRUE(window.IsPaintQueued());
    EXPECT_TRUE(log.calls.empty()) << "posting never runs the handler";
    // Pump returns the number of paints it took: the three requests above became one, and the
    // second call finds none.
    EXPECT_EQ(window.Pump(), 1);
    EXPECT_EQ(window.Pump(), 0);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.calls[0].anotherQueued) << "the paint being handled is off the queue";
    EXPECT_FALSE(window.IsPaintQueued());
}

TEST(Window, APaintPostedWhileTheHandlerDrawsIsKeptForTheNextPump) {
    Window window;
    PaintLog log;
    // Posts from inside the handler. The paint must leave the queue before its handler runs, or
    // this post would merge into it and be lost.
    log.onFirstPaint = [](Window& w) { w.PostPaint(); };
    window.SetPaintHandler(PaintLog::Handler, &log);
    window.PostPaint();
    EXPECT_EQ(window.Pump(), 1);
    EXPECT_TRUE(window.IsPaintQueued()) << "the later paint is not merged into the one already running";
    EXPECT_EQ(window.Pump(), 1);
    EXPECT_EQ(window.Pump(), 0);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST(Window, APumpWithoutAHandlerStillTakesThePaintOffTheQueue) {
    Window window;
    window.PostPaint();
    // The result counts the paint taken off the queue, even though no handler ran for it.
    EXPECT_EQ(window.Pump(), 1);
    EXPECT_FALSE(window.IsPaintQueued());
    // Sending without a handler has to return quietly; there is nothing else to check.
    window.SendPaint();
}

TEST(Window, AReplacedHandlerGetsTheNextPaintsAndNullStopsThem) {
    Window window;
    PaintLog first, second;
    window.SetPaintHandler(PaintLog::Handler, &first);
    window.SendPaint();
    window.SetPaintHandler(PaintLog::Handler, &second);
    window.SendPaint();
    window.SetPaintHandler(nullptr, nullptr);
    window.SendPaint();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
}

TEST(Window, WaitForPaintReturnsWhenAnotherThreadPostsAndTimesOutOtherwise) {
    Window window;
    EXPECT_FALSE(window.WaitForPaint(10));
    plat::Thread poster;
    ASSERT_TRUE(poster.Start([&] {
        // Gives the main thread time to start waiting first. The other order passes as well, since
        // a paint posted early is still queued when the wait begins.
        plat::Sleep(20);
        window.PostPaint();
    }));
    EXPECT_TRUE(window.WaitForPaint(kLongWaitMs));
    poster.Join();
    // Waiting does not take the paint, so even a zero wait still finds it.
    EXPECT_TRUE(window.WaitForPaint(0));
}

// The evaluation's pattern: a worker posts paints and finally signals that it is done; the host pumps
// on its own thread. Every paint runs on the host's thread, and the worker's last paint is never lost.
TEST(Window, AWorkersPostsArePaintedOnThePumpingThreadUpToTheLastOne) {
    constexpr int kPosts = 200;
    Window window;
    // Only generation is shared between the threads and needs to be atomic. The other fields are
    // used by the handler on the pumping thread and read by the test at the end.
    struct Host {
        std::atomic<int> generation{0};  // the number of the worker's latest post
        int lastGenerationPainted = 0;
        int paints = 0;
        uint32_t hostThread = plat::CurrentThreadId();
        bool allOnHostThread = true;
    } host;
    window.SetPaintHandler(
        [](NxWindow*, void* user) {
            auto* h = static_cast<Host*>(user);
            // Reads the newest number, which may be later than the post that queued this paint: if
            // posts 5, 6 and 7 merge, the one paint records 7.
            h->lastGenerationPainted = h->generation.load();
            h->allOnHostThread = h->allOnHostThread && plat::CurrentThreadId() == h->hostThread;
            ++h->paints;
        },
        &host);

    plat::Event done;
    plat::Thread worker;
    ASSERT_TRUE(worker.Start([&] {
        for (int i = 1; i <= kPosts; ++i) {
            // Stored before posting, so the paint for this post sees at least i. In the reverse
            // order the host could paint the last post with the number 199 and get no further
            // paint.
            host.generation = i;
            window.PostPaint();
            // Pauses after every 16th post, 12 times in 200, so the host gets to pump between
            // bursts.
            if (i % 16 == 0) plat::Sleep(1);
        }
        // Set after the last post: once the host sees it, the final paint is either queued or
        // already taken.
        done.Set();
    }));
    // The order of the two tests matters. If the queue were read first, the worker could post and
    // signal between the reads, and the loop would end with the last paint still waiting.
    while (!done.IsSet() || window.IsPaintQueued()) {
        // The short timeout brings the loop back to check the done event when no more paints come.
        if (window.WaitForPaint(5)) window.Pump();
    }
    worker.Join();

    EXPECT_TRUE(host.allOnHostThread);
    EXPECT_GE(host.paints, 1);
    EXPECT_LE(host.paints, kPosts) << "queued posts merge; they never multiply";
    EXPECT_EQ(host.lastGenerationPainted, kPosts) << "the final post after the last key must be painted";
}

TEST(Screen, IsTheDefaultSizeUntilSetThenWhatTheHostSets) {
    plat::ScreenSize initial = plat::GetScreenSize();
    EXPECT_EQ(initial.width, 1024);
    EXPECT_EQ(initial.height, 768);
    plat::SetScreenSize(1920, 1080);
    EXPECT_EQ(plat::GetScreenSize().width, 1920);
    EXPECT_EQ(plat::GetScreenSize().height, 1080);
    // Width and height are raised to 1 separately, for zero as well as for negative values.
    plat::SetScreenSize(0, -4);
    EXPECT_EQ(plat::GetScreenSize().width, 1) << "a screen has at least one pixel";
    EXPECT_EQ(plat::GetScreenSize().height, 1);
    plat::SetScreenSize(initial.width, initial.height);
}

TEST(Screen, AReaderOnAnotherThreadNeverSeesHalfOfASetting) {
    plat::ScreenSize initial = plat::GetScreenSize();
    std::atomic<bool> stop{false};
    std::atomic<bool> torn{false};
    std::thread reader([&] {
        while (!stop) {
            plat::ScreenSize s = plat::GetScreenSize();
            // A mixed pair such as 800 x 1440 matches none of the known sizes. The initial size
            // counts as known because the reader may run before the first change.
            bool known = (s.width == 800 && s.height == 600) || (s.width == 2560 && s.height == 1440) ||
                         (s.width == initial.width && s.height == initial.height);
            if (!known) torn = true;
        }
    });
    // Alternates 2560 x 1440 for even i with 800 x 600 for odd i, so both numbers change from one
    // call to the next.
    for (int i = 0; i < 20000; ++i) plat::SetScreenSize(i % 2 ? 800 : 2560, i % 2 ? 600 : 1440);
    stop = true;
    reader.join();
    EXPECT_FALSE(torn);
    plat::SetScreenSize(initial.width, initial.height);
}

TEST(HostInterface, TheHeaderWorksFromC) {
    // The C function invalidates twice before its first pump, so the merged result is 1; it
    // returns -1 when a check on its side fails.
    EXPECT_EQ(CountPaintsFromC(), 1);
}

TEST(HostInterface, WindowsAreCreatedResizedPaintedAndDestroyed) {
    EXPECT_EQ(nxwindow_Create(-1, 10), nullptr);
    EXPECT_EQ(nxwindow_Create(10, 16385), nullptr);
    NxWindow* window = nxwindow_Create(10, 6);
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0, stride = 0;
    EXPECT_EQ(nxwindow_GetClientSize(window, &width, &height), 1);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(nxwindow_Resize(window, 12, 9), 1);
    // The refused size leaves 12 x 9 in force, which the next call reads back.
    EXPECT_EQ(nxwindow_Resize(window, -3, 9), 0);
    const uint32_t* pixels = nxwindow_GetPixels(window, &width, &height, &stride);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(stride, 48);
    EXPECT_EQ(pixels, Window::FromHandle(window)->Pixels().Pixels()) << "the handle is the library's window";
    // Null output pointers are skipped and the call still succeeds.
    EXPECT_EQ(nxwindow_GetClientSize(window, nullptr, nullptr), 1);

    PaintLog log;
    nxwindow_SetPaintHandler(window, PaintLog::Handler, &log);
    EXPECT_EQ(nxwindow_IsPaintQueued(window), 0);
    EXPECT_EQ(nxwindow_WaitForPaint(window, 0), 0);
    nxwindow_Invalidate(window);
    EXPECT_EQ(nxwindow_IsPaintQueued(window), 1);
    EXPECT_EQ(nxwindow_WaitForPaint(window, 0), 1);
    EXPECT_EQ(nxwindow_Pump(window), 1);
    EXPECT_EQ(nxwindow_Pump(window), 0);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].window, window);

    EXPECT_EQ(nxwindow_Resize(window, 0, 0), 1);
    EXPECT_EQ(nxwindow_GetPixels(window, &width, &height, nullptr), nullptr)
        << "an empty window has no pixels";
    // The size is written even though the returned pixel pointer is null.
    EXPECT_EQ(width, 0);
    nxwindow_Destroy(window);
}

TEST(HostInterface, ANullWindowGivesTheNeutralValues) {
    // A value no window can have, to show that the failed call leaves the output alone.
    int width = -7;
    nxwindow_Destroy(nullptr);
    nxwindow_SetPaintHandler(nullptr, PaintLog::Handler, nullptr);
    nxwindow_Invalidate(nullptr);
    EXPECT_EQ(nxwindow_Resize(nullptr, 1, 1), 0);
    EXPECT_EQ(nxwindow_GetClientSize(nullptr, &width, nullptr), 0);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(nxwindow_GetPixels(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(nxwindow_Pump(nullptr), 0);
    EXPECT_EQ(nxwindow_IsPaintQueued(nullptr), 0);
    EXPECT_EQ(nxwindow_WaitForPaint(nullptr, 1), 0);
}

TEST(HostInterface, ScreenSizeGoesThroughToTheLayer) {
    int width = 0, height = 0;
    plat::ScreenSize initial = plat::GetScreenSize();
    nxscreen_SetSize(1280, 720);
    EXPECT_EQ(nxscreen_GetSize(&width, &height), 1);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(plat::GetScreenSize().width, 1280);
    EXPECT_EQ(nxscreen_GetSize(nullptr, nullptr), 1);
    plat::SetScreenSize(initial.width, initial.height);
}

}  // namespace
