// tilefall_texts OUT: the rows of the game's table of texts that the page
// shows, written as JSON for the site's build to hand the page
// ({"key": {"en": "...", "pt": "..."}, ...}, in the table's order), so that
// the page and the game read their texts from the one table.
#include <cstdio>
#include <string>

#include "foundation/Texts.h"

namespace {

// `text` as a JSON string (the texts are UTF-8, kept as they are).
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (*c == '"' || *c == '\\') {
      out += '\\';
      out += *c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += *c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tilefall_texts OUT.json\n");
    return 2;
  }
  std::string json = "{";
  for (int i = 0; i < static_cast<int>(tf::TextId::COUNT); ++i) {
    const auto id = static_cast<tf::TextId>(i);
    if (!tf::PageText(id)) continue;
    if (json.size() > 1) json += ",";
    json += "\n " + Quoted(tf::TextKey(id)) + ": {\"en\": " + Quoted(tf::GameText(id, tf::Language::EN)) +
            ", \"pt\": " + Quoted(tf::GameText(id, tf::Language::PT)) + "}";
  }
  json += "\n}\n";
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  const bool ok = std::fwrite(json.data(), 1, json.size(), file) == json.size();
  return (std::fclose(file) == 0 && ok) ? 0 : 1;
}
