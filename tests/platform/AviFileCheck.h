// AviFileCheck: what the video tests read back from an AVI file: an independent walk over its RIFF
// chunks, and what ffprobe (Debian's ffmpeg) says of its video stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The chunks of an AVI 1.0 file as the RIFF format lays them out, every size checked against its
// container.
struct AviFile {
    struct Frame {
        size_t at = 0;  // file offset of the frame chunk's header
        uint32_t size = 0;
    };
    struct IndexEntry {
        std::string id;
        uint32_t flags = 0, offset = 0, size = 0;
    };
    std::vector<uint8_t> bytes;
    uint32_t riffSize = 0;
    std::vector<uint8_t> avih, strh, strf;
    size_t moviAt = 0;  // file offset of the "movi" code
    std::vector<Frame> frames;
    std::vector<IndexEntry> index;
    std::vector<std::string> errors;

    uint32_t U32(size_t at) const {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    static uint32_t U32Of(const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    }
    std::string Code(size_t at) const { return std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4); }
    const uint8_t* FrameData(int k) const { return bytes.data() + frames[size_t(k)].at + 8; }

    static AviFile Read(const std::string& path) {
        AviFile f;
        std::ifstream in(path, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        f.Walk();
        return f;
    }

private:
    void Error(const std::string& e) { errors.push_back(e); }

    // Walks the chunks in [begin, end): every chunk header and its (even-padded) data must fit.
    void WalkList(size_t begin, size_t end, const std::string& list) {
        size_t at = begin;
        while (at + 8 <= end) {
            const std::string id = Code(at);
            const uint32_t size = U32(at + 4);
            if (at + 8 + size > end) return Error(id + " in " + list + " runs past its list");
            const size_t data = at + 8;
            if (id == "LIST") {
                if (size < 4) return Error("a LIST without a type");
                const std::string type = Code(data);
                if (type == "movi") moviAt = data;
                WalkList(data + 4, data + size, type);
            } else if (id == "avih") {
                avih.assign(bytes.begin() + long(data), bytes.begin() + long(data + size));
            } else if (id == "strh") {
                strh.assign(bytes.begin() + long(data), bytes.begin() + long(data + size));
            } else if (id == "strf") {
                strf.assign(bytes.begin() + long(data), bytes.begin() + long(data + size));
            } else if (list == "movi" && id == "00db") {
                frames.push_back({at, size});
            } else if (id == "idx1") {
                for (size_t e = data; e + 16 <= data + size; e += 16)
                    index.push_back({Code(e), U32(e + 4), U32(e + 8), U32(e + 12)});
            }
            at = data + size + (size & 1);
        }
        if (at != end) Error("the chunks of " + list + " do not fill it");
    }

    void Walk() {
        if (bytes.size() < 12 || Code(0) != "RIFF" || Code(8) != "AVI ") return Error("not a RIFF AVI file");
        riffSize = U32(4);
        if (riffSize + 8 != bytes.size()) return Error("the RIFF size is not the file's size - 8");
        WalkList(12, bytes.size(), "AVI ");
    }
};

// ffprobe's fields of the first video stream (nb_read_frames, width, height, r_frame_rate, pix_fmt...),
// empty when it cannot read the file.
inline std::map<std::string, std::string> ProbeVideo(const std::string& path) {
    std::map<std::string, std::string> fields;
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames,width,height,r_frame_rate,pix_fmt,codec_name "
                                "-of default=nw=1 \"" + path + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return fields;
    std::string out;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// The video tests need ffprobe; CI installs it with Debian's ffmpeg, so a missing one fails.
inline bool HasFfprobe() {
    return std::system("ffprobe -version >/dev/null 2>&1") == 0;
}
#define ASSERT_FFPROBE() \
    ASSERT_TRUE(HasFfprobe()) << "ffprobe is missing: install Debian's ffmpeg (.ci/run installs it)"
