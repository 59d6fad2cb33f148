/*
 * Checks the names, contents and error statuses of the library's data files. The tests that touch
 * the disk run in a fixture that makes a scratch directory the current one, so default names such
 * as zova_sig.dat resolve inside it. That setting belongs to the whole process, so the fixture has
 * to put it back after each test.
 */
#include "groupsig/data_files.h"

#include <filesystem>

#include "helpers.h"

namespace qiv::test {
namespace {

namespace fs = std::filesystem;

// Runs in a new, empty directory.
class GroupsigDataFiles : public testing::Test {
 protected:
  GroupsigDataFiles() {
    fs::create_directory(m_directory);
    fs::current_path(m_directory);
  }

  ~GroupsigDataFiles() override {
    // Leave the directory before removing it, since some platforms refuse to delete the current
    // directory.
    fs::current_path(m_home);
    fs::remove_all(m_directory);
  }

 private:
  // Must stay declared before m_directory, whose initialiser reads it.
  const fs::path m_home = fs::current_path();
  const fs::path m_directory = m_home / ("data_files_" + std::to_string(std::random_device()()));
};

TEST(GroupsigDataFileName, IsThePathOrTheDefaultOfTheType) {
  EXPECT_STREQ(ZovaDataFileName(ZovaDataType{0}, nullptr), "zova_paramcert.dat");
  EXPECT_STREQ(ZovaDataFileName(ZovaDataType{21}, nullptr), "zova_comp_rekeyseed.dat");
  EXPECT_STREQ(ZovaDataFileName(ZovaDataType{1}, nullptr), "invalidtype.dat");
  EXPECT_STREQ(ZovaDataFileName(ZovaDataType{22}, nullptr), "invalidtype.dat");
  EXPECT_STREQ(ZovaDataFileName(ZovaDataType{22}, "mine"), "mine");
}

TEST_F(GroupsigDataFiles, ReadsBackEveryByteAndTellsTheSizeThatItNeeds) {
  const Bytes data = FromHex("0a 0d0a 1a 00 ff");  // what a text stream would change
  ASSERT_EQ(ZovaWriteDataFile(ZOVA_DATA_SIG, data.data(), data.size(), nullptr), ZOVA_OK);
  EXPECT_EQ(fs::file_size("zova_sig.dat"), data.size());

  Bytes buffer(data.size() + 1);
  // A size query with a null buffer and a buffer of 5 for the 6 bytes both fail, and both set size
  // to 6.
  for (size_t size : {size_t{0}, data.size() - 1}) {
    EXPECT_EQ(ZovaReadDataFile(ZOVA_DATA_SIG, size ? buffer.data() : nullptr, &size, nullptr),
              ZOVA_E_NO_MEMORY);
    EXPECT_EQ(size, data.size());
  }
  // The read that was too short copied nothing, not even the part that would have fitted.
  EXPECT_EQ(buffer, Bytes(buffer.size()));

  size_t size = buffer.size();
  // An explicit path overrides the type, so the type here may differ from the one written.
  EXPECT_EQ(ZovaReadDataFile(ZOVA_DATA_GRPCRT, buffer.data(), &size, "zova_sig.dat"), ZOVA_OK);
  buffer.resize(size);
  EXPECT_EQ(buffer, data);
}

TEST_F(GroupsigDataFiles, ReportsWhatCannotBeDone) {
  uint8_t byte = 0;
  size_t size = 0;
  EXPECT_EQ(ZovaReadDataFile(ZOVA_DATA_SIG, &byte, nullptr, nullptr), ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(ZovaReadDataFile(ZOVA_DATA_SIG, &byte, &size, nullptr), ZOVA_E_FILE_IO);
  EXPECT_EQ(ZovaWriteDataFile(ZOVA_DATA_SIG, &byte, 1, "no/such/folder"), ZOVA_E_FILE_IO);

  ASSERT_EQ(ZovaWriteDataFile(ZOVA_DATA_SIG, &byte, 1, "file"), ZOVA_OK);
  // Writing no bytes reports an error but still empties the existing file, and reading the empty
  // file is then an error too.
  EXPECT_EQ(ZovaWriteDataFile(ZOVA_DATA_SIG, &byte, 0, "file"), ZOVA_E_FILE_IO);
  EXPECT_EQ(fs::file_size("file"), 0u);
  EXPECT_EQ(ZovaReadFile("file", nullptr, &size), ZOVA_E_BAD_PARAMETER);
}

}  // namespace
}  // namespace qiv::test
