/*
 * Holds a fixed table of texts and answers lookups by id. Each lookup goes through Find, which
 * uses the id as an index and gives null when it has no row; the public functions turn that null
 * into an empty string or false. The compiler checks that the rows stand at the index of their id,
 * so nothing is searched at run time. The returned pointers lead to string literals, which live as
 * long as the program and must not be freed.
 */
#include "foundation/Texts.h"

#include <array>
#include <cstddef>

namespace tf {

namespace {
// Page marks the rows that PageText accepts; Game marks the rest.
enum class Shown { Game, Page };

// Placeholders such as {0} stay in en and pt as written; nothing here fills them.
struct Row {
  TextId id;
  const char* key;
  Shown by;
  const char* en;
  const char* pt;
};

// In the order of TextId.
constexpr std::array<Row, static_cast<size_t>(TextId::COUNT)> kTexts = {{
    {TextId::ContinueQuestion, "continueQuestion", Shown::Game, "WANT TO USE A LIFE TO CONTINUE?",
     "QUER USAR UMA VIDA PARA CONTINUAR?"},
    {TextId::BuySkinQuestion, "buySkinQuestion", Shown::Game, "YOU'RE BUYING {0} FOR {1} DIAMONDS?",
     "QUER ADQUIRIR {0} POR {1} DIAMANTES?"},
    {TextId::BuyLifeQuestion, "buyLifeQuestion", Shown::Game, "YOU'RE BUYING ONE LIFE FOR {0} RUBIES?",
     "QUER ADQUIRIR 1 VIDA POR {0}x RUBIS?"},
    {TextId::Today, "today", Shown::Game, "TODAY", "HOJE"},
    {TextId::Day, "day", Shown::Game, "DAY", "DIA"},
    {TextId::TapToPlay, "tapToPlay", Shown::Game, "TAP TO PLAY", "TOQUE PARA JOGAR"},
    {TextId::TapToRestart, "tapToRestart", Shown::Game, "TAP TO RESTART", "TOQUE PARA REINICIAR"},
    {TextId::ClickToPlay, "clickToPlay", Shown::Game, "CLICK TO PLAY", "CLIQUE PARA JOGAR"},
    {TextId::ClickToRestart, "clickToRestart", Shown::Game, "CLICK TO RESTART", "CLIQUE PARA REINICIAR"},
    {TextId::GameStopped, "gameStopped", Shown::Page, "The game stopped. Reload the page to play again.",
     "O jogo parou. Recarregue a página para jogar de novo."},
    {TextId::ReplayNotOfThisGame, "replayNotOfThisGame", Shown::Page,
     "This replay cannot be played: it is not a recording of this game.",
     "Este replay não pode ser reproduzido: não é uma gravação deste jogo."},
    {TextId::ReplayOfAnotherVersion, "replayOfAnotherVersion", Shown::Page,
     "This replay cannot be played: it was recorded on another version of the game.",
     "Este replay não pode ser reproduzido: ele foi gravado em outra versão do jogo."},
    {TextId::ReplayDamaged, "replayDamaged", Shown::Page,
     "This replay cannot be played: the recording is damaged or cut short.",
     "Este replay não pode ser reproduzido: a gravação está danificada ou incompleta."},
    {TextId::NoWebGl, "noWebGl", Shown::Page,
     "Tilefall needs WebGL 2, which this browser does not offer here. Open the game in another browser, or turn "
     "on hardware acceleration in this browser's settings and reload the page.",
     "O Tilefall precisa de WebGL 2, que este navegador não oferece aqui. Abra o jogo em outro navegador ou ative "
     "a aceleração de hardware nas configurações deste navegador e recarregue a página."},
    {TextId::RendererFailed, "rendererFailed", Shown::Page, "The renderer could not start.",
     "Não foi possível iniciar os gráficos do jogo."},
    {TextId::StorageRefused, "storageRefused", Shown::Page,
     "This browser does not let the game store its progress: it will be lost when the page closes.",
     "Este navegador não deixa o jogo guardar o seu progresso: ele será perdido quando a página for fechada."},
    {TextId::GraphicsLost, "graphicsLost", Shown::Page,
     "The graphics were lost; the game is paused until the browser gives them back.",
     "Os gráficos foram perdidos; o jogo fica pausado até o navegador devolvê-los."},
    {TextId::GraphicsNotRestored, "graphicsNotRestored", Shown::Page,
     "The graphics could not be restored; reload the page.",
     "Não foi possível restaurar os gráficos; recarregue a página."},
    {TextId::FontMissing, "fontMissing", Shown::Page, "The game could not load its font ({0}); reload the page.",
     "O jogo não conseguiu carregar a sua fonte ({0}); recarregue a página."},
    {TextId::ShareRun, "shareRun", Shown::Page, "Share this run (score {0})",
     "Compartilhe esta partida (pontuação {0})"},
    {TextId::PlayPath, "playPath", Shown::Page, "Play this path: score {0} to beat",
     "Jogue este caminho: faça mais de {0} pontos"},
    {TextId::ScoreToBeat, "scoreToBeat", Shown::Page, "Score to beat: {0}", "Pontuação a superar: {0}"},
    {TextId::TurnPhone, "turnPhone", Shown::Page, "Turn your phone upright to play",
     "Vire o telefone na vertical para jogar"},
}};

// Compares each row's id with its index. If Today (3) and Day (4) changed places, row 3 would hold
// id 4 and the result would be false.
constexpr bool InOrder() {
  for (size_t i = 0; i < kTexts.size(); ++i) {
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  }
  return true;
}
// Also catches a forgotten row: the array has COUNT elements, so with too few rows the last ones
// are zeroed and their id 0 does not match their index. A new TextId needs its row at the same
// position, before COUNT.
static_assert(InOrder(), "the rows of the texts follow TextId");

// Null for COUNT and for values beyond it. A negative value becomes a huge size_t in the cast, so
// the one upper bound rejects it too.
const Row* Find(TextId id) {
  const auto i = static_cast<size_t>(id);
  return i < kTexts.size() ? &kTexts[i] : nullptr;
}
}  // namespace

const char* GameText(TextId id, Language language) {
  const Row* row = Find(id);
  if (!row) return "";
  switch (language) {
    case Language::EN: return row->en;
    case Language::PT: return row->pt;
  }
  // Reached only by a Language value that is neither EN nor PT.
  return "";
}

const char* TextKey(TextId id) {
  const Row* row = Find(id);
  return row ? row->key : "";
}

bool PageText(TextId id) {
  const Row* row = Find(id);
  // The row is tested first, so an id without one gives false instead of a read through null.
  return row && row->by == Shown::Page;
}

}  // namespace tf
