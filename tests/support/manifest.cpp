#include "support/manifest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "platform/handles.h"

namespace qiv::test {
namespace {

std::string ManifestText() {
  const UniqueModule dll(LoadLibraryExW(L"jexQiv64.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  const HRSRC resource = FindResourceW(dll.get(), MAKEINTRESOURCEW(1), L"INSTRUMENTATION_MANIFEST");
  return {static_cast<const char*>(LoadResource(dll.get(), resource)), SizeofResource(dll.get(), resource)};
}

// The manifest has one element on each line.
struct Element {
  std::string line;

  bool Is(const std::string& tag) const { return line.find("<" + tag + " ") != line.npos; }

  std::string operator[](const std::string& attribute) const {
    const std::string opening = " " + attribute + "=\"";
    const size_t found = line.find(opening);
    if (found == line.npos) return "";
    const size_t start = found + opening.size();
    return line.substr(start, line.find('"', start) - start);
  }

  uint64_t Number(const std::string& attribute) const { return std::stoull((*this)[attribute], nullptr, 0); }
};

Manifest ParseManifest() {
  Manifest manifest;
  std::map<std::string, uint64_t> keywords;
  std::map<std::string, std::vector<Manifest::Field>> templates;
  std::map<std::string, std::string*> text_users;
  std::string parent;

  std::istringstream text(ManifestText());
  for (Element e; std::getline(text, e.line);) {
    if (e.Is("keyword")) keywords[e["name"]] = e.Number("mask");
    if (e.Is("valueMap") || e.Is("bitMap")) parent = e["name"];
    if (e.Is("map")) text_users[e["message"]] = &manifest.maps[parent][e.Number("value")];
    if (e.Is("template")) parent = e["tid"];
    if (e.Is("data")) {
      templates[parent].push_back({e["name"], e["inType"].substr(std::strlen("win:")), e["map"]});
    }
    if (e.Is("event")) {
      const uint8_t level = e["level"] == "win:Verbose" ? 5 : 4;
      manifest.events[static_cast<uint16_t>(e.Number("value"))] = {level, keywords.at(e["keywords"]),
                                                                   templates.at(e["template"])};
    }
    if (e.Is("string") && e["id"] != "Provider") *text_users.at("$(string." + e["id"] + ")") = e["value"];
  }
  return manifest;
}

template <typename Char>
std::string DecodeText(const std::vector<uint8_t>& bytes) {
  std::basic_string<Char> text(bytes.size() / sizeof(Char), 0);
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(Char));
  EXPECT_EQ((text.find(Char{0}) + 1) * sizeof(Char), bytes.size()) << "a text must end with its terminator";
  return {text.begin(), std::find(text.begin(), text.end(), Char{0})};
}

std::string DecodeField(const Manifest::Field& field, const std::vector<uint8_t>& bytes) {
  if (field.type == "AnsiString") return DecodeText<char>(bytes);
  if (field.type == "UnicodeString") return DecodeText<wchar_t>(bytes);

  EXPECT_EQ(bytes.size(), FieldSize(field)) << field.name;
  uint64_t value = 0;
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
  return Present(field, value);
}

}  // namespace

size_t FieldSize(const Manifest::Field& field) {
  static const std::map<std::string, size_t> kSizes = {
      {"UInt8", 1}, {"UInt16", 2}, {"UInt32", 4}, {"Int32", 4},    {"HexInt32", 4}, {"Boolean", 4},
      {"Float", 4}, {"UInt64", 8}, {"Int64", 8},  {"HexInt64", 8}, {"Pointer", 8}};
  return kSizes.at(field.type);
}

std::string Present(const Manifest::Field& field, uint64_t value) {
  if (!field.map.empty()) {
    const auto& map = Manifest::OfTheDll().maps.at(field.map);
    if (map.contains(value)) return map.at(value);
  }
  if (field.type == "Int32") return std::to_string(static_cast<int32_t>(value));
  if (field.type == "Int64") return std::to_string(static_cast<int64_t>(value));
  if (field.type == "Float") return std::to_string(std::bit_cast<float>(static_cast<uint32_t>(value)));
  if (!field.type.starts_with("Hex") && field.type != "Pointer") return std::to_string(value);
  return (std::ostringstream() << "0x" << std::hex << value).str();
}

const Manifest& Manifest::OfTheDll() {
  static const Manifest manifest = ParseManifest();
  return manifest;
}

TraceEvent Decode(const sim::RawEvent& event) {
  const auto& events = Manifest::OfTheDll().events;
  const auto declared = events.find(event.id);
  if (declared == events.end() || declared->second.fields.size() != event.fields.size()) {
    ADD_FAILURE() << "the manifest has no event " << event.id << " with " << event.fields.size() << " fields";
    return {};
  }
  const auto& [level, keyword, fields] = declared->second;
  EXPECT_TRUE(event.level == level && event.keyword == keyword) << "event " << event.id;
  EXPECT_EQ(event.version | event.channel | event.opcode | event.task, 0) << "event " << event.id;

  TraceEvent decoded{
      event.id, DecodeField(fields[0], event.fields[0]), DecodeField(fields[1], event.fields[1]), {}};
  for (size_t i = 2; i < fields.size(); ++i) {
    decoded.fields[fields[i].name] = DecodeField(fields[i], event.fields[i]);
  }
  return decoded;
}

}  // namespace qiv::test
