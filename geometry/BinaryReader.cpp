// BinaryReader: bounded little-endian reads over a byte range.
#include "geometry/BinaryReader.h"

#include <cstring>

namespace {

template <class T>
T FromLittleEndian(const uint8_t* bytes) {
    T value;
    // Copied rather than read through a cast pointer, because a value may start at any offset and
    // need not be aligned for T.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

}  // namespace

// FromLittleEndian swaps no bytes: 01 02 reads as 513 only on a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the file formats are little-endian like the host");

bool BinaryReader::ReadBytes(void* out, size_t count) {
    // Compared with what remains, because position + count could wrap around for a huge count.
    if (count > Remaining()) return false;
    // A default reader has null data, which memcpy must not be given even for zero bytes.
    if (count > 0) std::memcpy(out, data + position, count);
    position += count;
    return true;
}

bool BinaryReader::ReadU8(uint8_t& value) {
    return ReadBytes(&value, 1);
}

bool BinaryReader::ReadU16(uint16_t& value) {
    if (Remaining() < 2) return false;
    value = FromLittleEndian<uint16_t>(data + position);
    position += 2;
    return true;
}

bool BinaryReader::ReadU32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = FromLittleEndian<uint32_t>(data + position);
    position += 4;
    return true;
}

bool BinaryReader::ReadI32(int32_t& value) {
    if (Remaining() < 4) return false;
    value = FromLittleEndian<int32_t>(data + position);
    position += 4;
    return true;
}

bool BinaryReader::ReadF32(float& value) {
    if (Remaining() < 4) return false;
    value = FromLittleEndian<float>(data + position);
    position += 4;
    return true;
}

bool BinaryReader::ReadF64(double& value) {
    if (Remaining() < 8) return false;
    value = FromLittleEndian<double>(data + position);
    position += 8;
    return true;
}

bool BinaryReader::Skip(size_t count) {
    if (count > Remaining()) return false;
    position += count;
    return true;
}

bool BinaryReader::Seek(size_t newPosition) {
    // The end itself is a valid position. Keeping position <= size is what stops Remaining from
    // wrapping.
    if (newPosition > size) return false;
    position = newPosition;
    return true;
}

bool BinaryReader::Fits(int64_t count, size_t recordSize) const {
    // Must come before the cast below, which would turn -1 into a huge count.
    if (count <= 0) return true;
    if (recordSize == 0) return true;
    // Dividing avoids an overflowing product. With 10 bytes left and records of 4, 10 / 4 = 2, so
    // two fit and three do not.
    return uint64_t(count) <= Remaining() / recordSize;
}

bool BinaryReader::TakeRange(size_t count, BinaryReader& out) {
    if (count > Remaining()) return false;
    // The new reader shares the bytes without owning them and counts its positions from 0.
    out = BinaryReader(data + position, count);
    position += count;
    return true;
}
