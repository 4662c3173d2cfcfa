/*
 * Stores and loads unsigned integers of 16 to 64 bits at a byte pointer in a fixed byte order,
 * whatever the host's own order and the pointer's alignment. The wider helpers are mostly built
 * from the 16-bit ones. Writers keep only the low bits that fit the field, so a caller may pass a
 * wider or sign-converted value unmasked. No length is checked: the caller must own all the bytes
 * touched.
 */
#pragma once

#include <cstdint>

namespace orbis {

// Multi-byte message fields: big-endian for the standard messages, little-endian for most
// extensions.
inline void put_be16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void put_be24(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 16);
    put_be16(p + 1, v);
}
inline void put_be32(std::uint8_t* p, std::uint32_t v) {
    put_be16(p, v >> 16);
    put_be16(p + 2, v);
}
inline void put_le16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_le32(std::uint8_t* p, std::uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}
inline void put_le64(std::uint8_t* p, std::uint64_t v) {
    put_le32(p, static_cast<std::uint32_t>(v));
    put_le32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline std::uint32_t be16(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}
inline std::uint32_t be24(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 16) | be16(p + 1);
}
inline std::uint32_t be32(const std::uint8_t* p) {
    return (be16(p) << 16) | be16(p + 2);
}
inline std::uint32_t le16(const std::uint8_t* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8);
}
inline std::uint32_t le24(const std::uint8_t* p) {
    return le16(p) | (static_cast<std::uint32_t>(p[2]) << 16);
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | (le16(p + 2) << 16);
}
inline std::uint64_t le64(const std::uint8_t* p) {
    // The upper half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
    // is undefined.
    return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}
inline std::uint64_t be64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace orbis
