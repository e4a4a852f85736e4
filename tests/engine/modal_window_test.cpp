// The question window's description over several lines: broken at spaces
// into lines of about equal length, counted in characters, never losing or
// reordering a word.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/ModalWindow.h"
#include "support/CaseNames.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

struct BreakCase {
  const char* text;
  // An upper limit: a text with fewer words gives fewer lines, and 0 gives none at all.
  size_t lines;
  std::vector<std::string> want;
};

// GoogleTest finds this by its name and the argument's namespace, and shows the text in a failure
// instead of the struct's raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" in " << c.lines;
}

class Breaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaks, SplitAtTheSpaceNearestAnEqualShare) {
  EXPECT_EQ(ModalWindow::BreakLines(GetParam().text, GetParam().lines), GetParam().want);
}

// The accented row has 20 characters with spaces after 8 and 11, so the second is nearer the half,
// 10. Counted in bytes it would be 28 with spaces after 16 and 19, and the break would fall after
// the first word. The row with two spaces shows that a run of them makes no empty line.
INSTANTIATE_TEST_SUITE_P(
    Texts, Breaks,
    ::testing::Values(BreakCase{"WANT TO USE A LIFE TO CONTINUE?", 2, {"WANT TO USE A", "LIFE TO CONTINUE?"}},
                      BreakCase{
                          "YOU'RE BUYING MAGIC CUBE FOR 300 BILLS?", 2, {"YOU'RE BUYING MAGIC", "CUBE FOR 300 BILLS?"}},
                      // Accented letters count once, not per byte.
                      BreakCase{"ÁÉÍÓÚÇÃÕ AB CDEFGHIJ", 2, {"ÁÉÍÓÚÇÃÕ AB", "CDEFGHIJ"}}, BreakCase{"ONE", 2, {"ONE"}},
                      BreakCase{"", 2, {}}, BreakCase{"A  B", 2, {"A", "B"}},
                      BreakCase{"A B C D E F", 3, {"A B", "C D", "E F"}}, BreakCase{"TWO WORDS", 1, {"TWO WORDS"}},
                      BreakCase{"TWO WORDS", 0, {}}),
    CaseNumbers());

class ModalWindowLines : public EngineTest {};

TEST_F(ModalWindowLines, TheWholeDescriptionStaysInItsLabelAndTheLinesShowIt) {
  GameObject& host = scene().CreateObject("Question");
  auto& window = host.AddComponent<ModalWindow>();
  auto& whole = host.AddComponent<Text>();
  GameObject& first = host.AddChild("Line1");
  GameObject& second = host.AddChild("Line2");
  window.descriptionLabel = &whole;
  window.descriptionLines = {&first.AddComponent<Text>(), &second.AddComponent<Text>()};
  window.descriptionText = "QUER USAR UMA VIDA PARA CONTINUAR?";
  window.UpdateUI();
  EXPECT_EQ(whole.text, "QUER USAR UMA VIDA PARA CONTINUAR?");
  // Of 34 characters half is 17, and the nearest space comes after 18.
  EXPECT_EQ(first.GetComponent<Text>()->text, "QUER USAR UMA VIDA");
  EXPECT_EQ(second.GetComponent<Text>()->text, "PARA CONTINUAR?");
  // One word for two labels: the second must be cleared, not left with the earlier question's
  // ending.
  window.descriptionText = "SHORT";
  window.UpdateUI();
  EXPECT_EQ(first.GetComponent<Text>()->text, "SHORT");
  EXPECT_EQ(second.GetComponent<Text>()->text, "") << "a line left over from a longer question is emptied";
}

}  // namespace
}  // namespace tf::test
