// The Alphabet keys that name nothing, found in the text as the reader
// reads it: each case is checked against the reader as well, which makes
// exactly one entry for every other key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/AlphabetKeys.h"
#include "storage/DfaFile.h"
#include "tests/storage/OnDisk.h"

namespace morvane {
namespace {

using namespace std::string_literals;

const std::filesystem::path kFixtures =
    std::filesystem::path(MORVANE_TEST_DATA) / "fixtures";

class AlphabetKeys : public test::TScratchFolderTest {};

TEST_F(AlphabetKeys, FoundAsTheReaderDropsThem) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> blanks;
    std::size_t keys;  // the key lines the Alphabet section lists
  };
  const std::vector<Case> cases = {
      {"none", "[Alphabet]\n0=a\n1=b\n", {}, 2},
      {"blank value", "[Alphabet]\n0=a\n1=\n2=b\n", {1}, 3},
      {"only blanks", "[Alphabet]\n0= \t\n1=\n", {0, 1}, 2},
      {"two quotes", "[Alphabet]\n0=\"\"\n1=b\n", {0}, 2},
      {"quoted blank is a name", "[Alphabet]\n0=\" \"\n", {}, 1},
      // Three keys listed ask for keys 0 to 2; "3" is never read.
      {"missing key", "[Alphabet]\n0=a\n1=b\n3=c\n", {2}, 3},
      {"01 is not key 1", "[Alphabet]\n0=a\n01=b\n", {1}, 2},
      {"a later Alphabet section is dropped",
       "[alphabet]\n0=\n[Alphabet]\n0=a\n",
       {0},
       1},
      {"after a byte-order mark",
       "\xEF\xBB\xBF[Alphabet]\r\n0=\r\n1=b\r\n",
       {0},
       2},
      // Read from a file, the writer's layout is read no further than the
      // first state; what follows does not change the keys.
      {"states after it", "[Alphabet]\n0=\n1=b\n[State 1]\n1=Error\n", {0}, 2},
      {"states out of order after it",
       "[Alphabet]\n0=\n1=b\n[State 2]\n1=\n",
       {0},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TReadResult<std::vector<std::size_t>> found =
        FindBlankAlphabetKeys(c.text);
    ASSERT_TRUE(found) << found.error().Text;
    EXPECT_EQ(*found, c.blanks);
    const std::filesystem::path file = folder_ / "keys.dfa";
    test::WriteBytes(file, c.text);
    const TReadResult<std::vector<std::size_t>> fromFile =
        ReadBlankAlphabetKeys(file);
    ASSERT_TRUE(fromFile) << fromFile.error().Text;
    EXPECT_EQ(*fromFile, c.blanks);
    const TDfaReadResult read = ParseDfa(c.text);
    ASSERT_TRUE(read) << read.error().Text;
    EXPECT_EQ(read->Alphabet().size(), c.keys - c.blanks.size());
  }
}

TEST_F(AlphabetKeys, NoneWithoutAnAlphabet) {
  for (const std::string& text :
       {""s, "[State 1]\n1=Error\n"s, "[Alphabet]\n"s, "\0\xff"s}) {
    SCOPED_TRACE(text);
    const TReadResult<std::vector<std::size_t>> found =
        FindBlankAlphabetKeys(text);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
  }
}

TEST_F(AlphabetKeys, ReadFromAFile) {
  const TReadResult<std::vector<std::size_t>> found =
      ReadBlankAlphabetKeys(kFixtures / "empty_alphabet_values.dfa");
  ASSERT_TRUE(found) << found.error().Text;
  EXPECT_EQ(*found, std::vector<std::size_t>{0});

  const TReadResult<std::vector<std::size_t>> missing =
      ReadBlankAlphabetKeys(kFixtures / "no such file.dfa");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Kind, TReadFailure::CannotRead);
  EXPECT_EQ(missing.error().Text, "cannot read: No such file or directory");
}

}  // namespace
}  // namespace morvane
