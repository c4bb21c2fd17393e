// BinaryReader: little-endian values, reads bounded by the range, sub-ranges that cannot reach past their
// end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/BinaryReader.h"

namespace {

// The 22 bytes split into 2 + 4 + 4 + 4 + 8 in the order of the reads below, so a read that
// advanced by the wrong width would spoil the values after it as well as AtEnd.
TEST(BinaryReader, ReadsLittleEndianValuesInOrder) {
    const std::vector<uint8_t> bytes = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                                        0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0};
    BinaryReader reader(bytes.data(), bytes.size());
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    float f32 = 0;
    double f64 = 0;
    ASSERT_TRUE(reader.ReadU16(u16));
    ASSERT_TRUE(reader.ReadU32(u32));
    ASSERT_TRUE(reader.ReadI32(i32));
    ASSERT_TRUE(reader.ReadF32(f32));
    ASSERT_TRUE(reader.ReadF64(f64));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f32, 1.5f);
    EXPECT_EQ(f64, -2.5);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryReader, AReadThatDoesNotFitChangesNeitherPositionNorValue) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    BinaryReader reader(bytes.data(), bytes.size());
    // One byte is skipped so that two remain: a read of three bytes must be refused although the
    // whole buffer holds three.
    ASSERT_TRUE(reader.Skip(1));
    uint32_t u32 = 77;
    double f64 = 5;
    uint8_t block[3] = {9, 9, 9};
    EXPECT_FALSE(reader.ReadU32(u32));
    EXPECT_FALSE(reader.ReadF64(f64));
    EXPECT_FALSE(reader.ReadBytes(block, 3));
    EXPECT_FALSE(reader.Skip(3));
    EXPECT_EQ(u32, 77u);
    EXPECT_EQ(f64, 5);
    EXPECT_EQ(block[0], 9);
    EXPECT_EQ(reader.Position(), 1u);
    // The two remaining bytes can still be read after four refusals, so a failed read does not put
    // the reader into a lasting error state.
    uint16_t u16 = 0;
    EXPECT_TRUE(reader.ReadU16(u16));
    EXPECT_EQ(u16, 0x0302);
}

TEST(BinaryReader, FitsComparesRecordsWithTheRemainingBytesWithoutOverflow) {
    const std::vector<uint8_t> bytes(100);
    BinaryReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(reader.Skip(4));
    // 100 - 4 = 96 bytes remain, which is exactly 4 records of 24.
    EXPECT_TRUE(reader.Fits(4, 24));
    EXPECT_FALSE(reader.Fits(5, 24));
    // A negative count is reported as fitting, so Fits does not check the sign of a count.
    EXPECT_TRUE(reader.Fits(-1, 24));
    // Multiplied in 64 bits, INT64_MAX * 296 wraps to -296 and 2^62 * 8 wraps to 0. Both would
    // look smaller than 96, so a plain product cannot be compared with the remaining bytes.
    EXPECT_FALSE(reader.Fits(INT64_MAX, 296));
    EXPECT_FALSE(reader.Fits(int64_t(1) << 62, 8));
}

TEST(BinaryReader, ASubRangeEndsWhereItWasCutAndTheParentMovesPastIt) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    BinaryReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(reader.Skip(1));
    BinaryReader range;
    ASSERT_TRUE(reader.TakeRange(3, range));
    EXPECT_EQ(reader.Position(), 4u);
    uint16_t u16 = 0;
    ASSERT_TRUE(range.ReadU16(u16));
    EXPECT_EQ(u16, 0x0302);
    uint16_t beyond = 0;
    // One byte of the range is left while the parent still has two, so this read fails only if the
    // range keeps its own end.
    EXPECT_FALSE(range.ReadU16(beyond)) << "the byte after the range belongs to the parent";
    // The parent stands at 4 of 6. The refused cut must leave it there, or the cut of 2 below
    // could not succeed.
    EXPECT_FALSE(reader.TakeRange(3, range));
    EXPECT_TRUE(reader.TakeRange(2, range));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryReader, SeekStaysInsideTheRange) {
    const std::vector<uint8_t> bytes = {7, 8};
    BinaryReader reader(bytes.data(), bytes.size());
    // The position just behind the last byte is a valid target; one further is refused and leaves
    // the position at 2.
    EXPECT_TRUE(reader.Seek(2));
    EXPECT_FALSE(reader.Seek(3));
    EXPECT_EQ(reader.Position(), 2u);
    EXPECT_TRUE(reader.Seek(1));
    uint8_t value = 0;
    EXPECT_TRUE(reader.ReadU8(value));
    EXPECT_EQ(value, 8);
}

}  // namespace
