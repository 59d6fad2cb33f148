/*
 * Reads and writes whole data files under the caller's path or, without one, a name looked up by
 * type. Reading measures the file before it touches the buffer, so a caller can ask for the length
 * first and call again with enough room. An owning handle closes the file on each way out, except
 * that writing closes it by hand to learn whether that worked.
 */
#include "groupsig/data_files.h"

#include <cstdio>
#include <memory>

namespace qiv {
namespace {

struct CloseFile {
  // A unique_ptr skips its deleter when it holds null, so a failed fopen never leads to fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

struct DefaultName {
  ZovaDataType type;
  const char* name;
};

constexpr DefaultName kDefaultNames[] = {
    {ZOVA_DATA_PARAMCERT, "zova_paramcert.dat"},
    {ZOVA_DATA_GRPPRIVKEY, "zova_grpprivkey.dat"},
    {ZOVA_DATA_M_PRIVKEY, "zova_m_privkey.dat"},
    {ZOVA_DATA_M_COMP_PRIVKEY, "zova_m_comp_privkey.dat"},
    {ZOVA_DATA_BASICSIG, "zova_basicsig.dat"},
    {ZOVA_DATA_PRECOMPUTEDSIG, "zova_precomputedsig.dat"},
    {ZOVA_DATA_M_PRECMP, "zova_m_precmp.dat"},
    {ZOVA_DATA_V_PRECMP, "zova_v_precmp.dat"},
    {ZOVA_DATA_ROOTVERIFYKEY, "zova_rootverifykey.dat"},
    {ZOVA_DATA_ROOTSIGNKEY, "zova_rootsignkey.dat"},
    {ZOVA_DATA_SIG, "zova_sig.dat"},
    {ZOVA_DATA_GRPCRT, "zova_grpcrt.dat"},
    {ZOVA_DATA_KEYREVLIST, "zova_keyrevlist.dat"},
    {ZOVA_DATA_SIGREVLIST, "zova_sigrevlist.dat"},
    {ZOVA_DATA_GRPREVLIST, "zova_grprevlist.dat"},
    {ZOVA_DATA_M_PARTKEY, "zova_m_partkey.dat"},
    {ZOVA_DATA_PRNGSTATE, "zova_prngstate.dat"},
    {ZOVA_DATA_USEDGIDS, "zova_usedgids.dat"},
    {ZOVA_DATA_ALLOWEDNAMES, "zova_allowednames.dat"},
    {ZOVA_DATA_REKEYSEED, "zova_rekeyseed.dat"},
    {ZOVA_DATA_COMP_REKEYSEED, "zova_comp_rekeyseed.dat"},
};

// Leaves the file at its start. Negative on failure.
long LengthOf(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  // A failed ftell gives -1, which passes through here and so counts as a failure too.
  return std::fseek(file, 0, SEEK_SET) == 0 ? length : -1;
}

}  // namespace

const char* ZovaDataFileName(ZovaDataType type, const char* path) {
  if (path) return path;
  for (const DefaultName& entry : kDefaultNames) {
    if (entry.type == type) return entry.name;
  }
  return "invalidtype.dat";
}

ZovaStatus ZovaReadFile(const char* path, uint8_t* buffer, size_t* size) {
  const File file(std::fopen(path, "rb"));
  if (!file) return ZOVA_E_FILE_IO;
  const long measured = LengthOf(file.get());
  if (measured < 0) return ZOVA_E_FILE_IO;

  const auto length = static_cast<size_t>(measured);
  // This comes before the test of `buffer`, so a null buffer with *size at 0 asks for the length:
  // a file of 300 bytes sets *size to 300 and gives ZOVA_E_NO_MEMORY.
  if (length > *size) {
    *size = length;
    return ZOVA_E_NO_MEMORY;
  }
  if (!buffer) return ZOVA_E_BAD_PARAMETER;
  if (std::fread(buffer, 1, length, file.get()) != length) return ZOVA_E_FILE_IO;
  *size = length;
  return ZOVA_OK;
}

ZovaStatus ZovaReadDataFile(ZovaDataType type, uint8_t* buffer, size_t* size, const char* path) {
  if (!size) return ZOVA_E_NULL_ARGUMENT;
  return ZovaReadFile(ZovaDataFileName(type, path), buffer, size);
}

ZovaStatus ZovaWriteDataFile(ZovaDataType type, const uint8_t* buffer, size_t size, const char* path) {
  // Opening with "wb" empties an existing file, so its old bytes are gone even if the write then
  // fails.
  File file(std::fopen(ZovaDataFileName(type, path), "wb"));
  if (!file) return ZOVA_E_FILE_IO;
  const bool written = size != 0 && std::fwrite(buffer, size, 1, file.get()) == 1;
  // Buffered bytes reach the disk only now, so closing can fail too.
  const bool closed = std::fclose(file.release()) == 0;
  return written && closed ? ZOVA_OK : ZOVA_E_FILE_IO;
}

}  // namespace qiv
