// The three revocation lists. A list comes without a size, and is trusted to be as long as its count says.
//
//   ZovaPrivRevList    header, group id, version, count, private values f, 64 unread bytes
//   ZovaSigRevList     header, group id, version, count, pairs (Bi, Ki) of G3 points, 64 unread bytes
//   ZovaGroupRevList   header, 4 unread bytes, count, group ids
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "groupsig/blob.h"
#include "groupsig/sizes.h"

namespace qiv {

// A view of a list that revokes members of one group.
template <size_t kEntrySize>
class MemberRevocationList {
 public:
  static constexpr size_t kHeadSize = 16;
  static constexpr size_t kTrailerSize = 64;

  explicit MemberRevocationList(const uint8_t* blob) : m_blob(blob) {
    ByteReader head({blob, kHeadSize});
    head.Skip(ZovaBlobHeader::kSize);
    head.CopyTo(m_groupId);
    m_version = head.U32();
    m_count = head.U32();
  }

  const ZovaGroupId& GroupId() const { return m_groupId; }
  uint32_t Version() const { return m_version; }
  uint32_t Count() const { return m_count; }
  size_t Size() const { return kHeadSize + m_count * kEntrySize + kTrailerSize; }

  ByteView Entries() const { return {m_blob + kHeadSize, m_count * kEntrySize}; }

 private:
  static_assert(sizeof(size_t) == sizeof(uint64_t), "no 32-bit count may overflow a size");

  const uint8_t* m_blob;
  ZovaGroupId m_groupId{};
  uint32_t m_version;
  uint32_t m_count;
};

using ZovaPrivRevList = MemberRevocationList<kFqOctets>;
using ZovaSigRevList = MemberRevocationList<2 * kFqPointOctets>;

// A view of a list that revokes whole groups.
class ZovaGroupRevList {
 public:
  static constexpr size_t kHeadSize = 12;

  explicit ZovaGroupRevList(const uint8_t* blob) : m_blob(blob) {
    ByteReader head({blob, kHeadSize});
    head.Skip(kHeadSize - sizeof m_count);
    m_count = head.U32();
  }

  size_t Size() const { return kHeadSize + m_count * sizeof(ZovaGroupId); }

  bool Contains(const ZovaGroupId& id) const {
    for (ByteReader entries({m_blob + kHeadSize, m_blob + Size()}); !entries.Empty();) {
      if (std::ranges::equal(entries.Bytes(id.size()), id)) return true;
    }
    return false;
  }

 private:
  const uint8_t* m_blob;
  uint32_t m_count;
};

}  // namespace qiv
