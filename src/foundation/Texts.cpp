#include "foundation/Texts.h"

#include <array>
#include <cstddef>

namespace tf {

namespace {
struct Row {
  TextId id;
  const char* en;
  const char* pt;
};

// In the order of TextId.
constexpr std::array<Row, static_cast<size_t>(TextId::COUNT)> kTexts = {{
    {TextId::ContinueQuestion, "WANT TO USE A LIFE TO CONTINUE?", "QUER USAR UMA VIDA PARA CONTINUAR?"},
    {TextId::BuySkinQuestion, "YOU'RE BUYING {0} FOR {1} DIAMONDS?", "QUER ADQUIRIR {0} POR {1} DIAMANTES?"},
    {TextId::BuyLifeQuestion, "YOU'RE BUYING ONE LIFE FOR {0} RUBIES?", "QUER ADQUIRIR 1 VIDA POR {0}x RUBIS?"},
    {TextId::Today, "TODAY", "HOJE"},
    {TextId::Day, "DAY", "DIA"},
    {TextId::TapToPlay, "TAP TO PLAY", "TOQUE PARA JOGAR"},
    {TextId::TapToRestart, "TAP TO RESTART", "TOQUE PARA REINICIAR"},
    {TextId::ClickToPlay, "CLICK TO PLAY", "CLIQUE PARA JOGAR"},
    {TextId::ClickToRestart, "CLICK TO RESTART", "CLIQUE PARA REINICIAR"},
}};

constexpr bool InOrder() {
  for (size_t i = 0; i < kTexts.size(); ++i) {
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "the rows of the texts follow TextId");
}  // namespace

const char* GameText(TextId id, Language language) {
  const auto i = static_cast<size_t>(id);
  if (i >= kTexts.size()) return "";
  switch (language) {
    case Language::EN: return kTexts[i].en;
    case Language::PT: return kTexts[i].pt;
  }
  return "";
}

}  // namespace tf
