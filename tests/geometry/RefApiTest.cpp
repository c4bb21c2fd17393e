// RefAPI: the renderer interface keeps its 46 operations in their fixed slots, with no other slot or data.
#include "refapi.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "tests/support/VirtualSlots.h"

// Pins the layout of RefAPI's virtual table, partly at compile time and partly in a test. The
// static assertions rule out a virtual destructor and data members, and the test compares the slot
// SlotOf reports for each operation with its place in a list. OneMore marks the upper end, since
// its added operation lands behind all those of the interface. Code compiled against the interface
// calls by slot, so a moved or inserted operation would make it call the wrong one.
static_assert(std::is_abstract_v<RefAPI>);
static_assert(!std::has_virtual_destructor_v<RefAPI>, "a destructor would take slots of its own");
// One pointer to the table is all an object may hold; a data member would make it larger.
static_assert(sizeof(RefAPI) == sizeof(void*), "the interface holds nothing but its table");

namespace {

// A class that adds one virtual operation takes the slot after the interface's last.
struct OneMore : RefAPI {
    virtual void Extra();
};

}  // namespace

TEST(RefApiLayout, OperationsStandInTheirFixedSlots) {
    // The order is the expectation: the entry at index i must be in slot i, so entries cannot be
    // regrouped or sorted.
    const std::ptrdiff_t slots[] = {
        SlotOf(&RefAPI::IsReady),
        SlotOf(&RefAPI::IsView3D),
        SlotOf(&RefAPI::IsSoftware),
        SlotOf(&RefAPI::AttachWindow),
        SlotOf(&RefAPI::Init),
        SlotOf(&RefAPI::Shutdown),
        SlotOf(&RefAPI::BeginFrameOnDC),
        SlotOf(&RefAPI::BeginFrame),
        SlotOf(&RefAPI::FlushFrame),
        SlotOf(&RefAPI::EndFrame),
        SlotOf(&RefAPI::ReloadShaders),
        SlotOf(&RefAPI::PurgeImages),
        SlotOf(&RefAPI::ReadPixels),
        SlotOf(&RefAPI::DrawViewportFrame),
        SlotOf(&RefAPI::SetBackgroundTime),
        SlotOf(&RefAPI::SetCamera),
        SlotOf(&RefAPI::SetModelMatrix),
        SlotOf(&RefAPI::IsBoxOutside),
        SlotOf(&RefAPI::SelectFont),
        SlotOf(&RefAPI::SetTexture),
        SlotOf(&RefAPI::SetImageTransparency),
        SlotOf(&RefAPI::SetLineColor),
        SlotOf(&RefAPI::SetFillColor),
        SlotOf(&RefAPI::BeginScene),
        SlotOf(&RefAPI::SetShadows),
        SlotOf(&RefAPI::SetDepthTest),
        SlotOf(&RefAPI::SetShowAllEdges),
        SlotOf(&RefAPI::SetContours),
        SlotOf(&RefAPI::SetTextAlways),
        SlotOf(&RefAPI::GetGridSize),
        SlotOf(&RefAPI::Invert),
        SlotOf(&RefAPI::FlushDrawList),
        SlotOf(&RefAPI::AddToDrawList),
        SlotOf(&RefAPI::DrawTexturedPart),
        SlotOf(&RefAPI::DrawMesh),
        SlotOf(&RefAPI::DrawBox),
        SlotOf(&RefAPI::DrawTriangle),
        SlotOf(&RefAPI::DrawImage),
        SlotOf(&RefAPI::DrawQuad),
        SlotOf(&RefAPI::DrawBackground),
        SlotOf(&RefAPI::DrawLine),
        SlotOf(&RefAPI::DrawSky),
        SlotOf(&RefAPI::DrawGrid),
        SlotOf(&RefAPI::DrawPoint),
        SlotOf(&RefAPI::DrawText3D),
        SlotOf(&RefAPI::MeasureText3D),
    };
    // Fatal on purpose, because the loop below runs to 46 and would read past a shorter list.
    ASSERT_EQ(std::size(slots), 46u);
    for (std::ptrdiff_t i = 0; i < 46; ++i) EXPECT_EQ(slots[i], i) << "operation " << i;
    // The loop cannot notice an operation that the list leaves out at the end. One more in the
    // interface would move Extra from slot 46 to 47.
    EXPECT_EQ(SlotOf(&OneMore::Extra), 46) << "exactly 46 slots";
}
