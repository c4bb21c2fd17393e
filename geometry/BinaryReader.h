// BinaryReader: little-endian reads over a byte range, each one bounded by what remains of it.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads never go past the end of the range: a read that does not fit returns false and changes neither
// the position nor the output. A sub-range taken with TakeRange is a reader of its own, so a chunk of a
// file can be read without reaching into the bytes that follow it.
class BinaryReader {
public:
    BinaryReader() = default;
    BinaryReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t Size() const { return size; }
    size_t Position() const { return position; }
    size_t Remaining() const { return size - position; }
    bool AtEnd() const { return position == size; }

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadF32(float& value);
    bool ReadF64(double& value);
    bool ReadBytes(void* out, size_t count);
    bool Skip(size_t count);
    // Moves to an absolute position within the range; false past its end.
    bool Seek(size_t newPosition);

    // Whether `count` records of `recordSize` bytes each fit in what remains; a negative count fits
    // (it stands for no records).
    bool Fits(int64_t count, size_t recordSize) const;

    // Makes `out` a reader over the next `count` bytes and moves this reader past them.
    bool TakeRange(size_t count, BinaryReader& out);

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};
