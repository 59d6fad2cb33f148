#include "support/event_table.h"

namespace qiv::test {

std::optional<std::string> FieldValue::Presented(const Manifest::Field& field) const {
  if (m_kind == Kind::Text) return m_text;
  if (m_kind == Kind::Any) return std::nullopt;
  // A narrower field holds the low bytes: a negative HRESULT or status reads as it was written.
  const size_t bits = 8 * FieldSize(field);
  return Present(field, bits < 64 ? m_number & ((uint64_t{1} << bits) - 1) : m_number);
}

ExpectedEvent::ExpectedEvent(std::string function_name, std::string state_text,
                             std::initializer_list<FieldPiece> pieces)
    : function(std::move(function_name)), state(std::move(state_text)) {
  for (const FieldPiece& piece : pieces)
    fields.insert(fields.end(), piece.values.begin(), piece.values.end());
}

testing::AssertionResult EventsAre(const std::vector<TraceEvent>& events, const EventTable& table) {
  for (size_t i = 0; i < events.size() && i < table.size(); ++i) {
    const TraceEvent& event = events[i];
    const ExpectedEvent& expected = table[i];
    const auto where = [&] {
      return testing::AssertionFailure() << "event " << i << " of " << events.size() << " (id " << event.id
                                         << ", " << event.Title() << "): ";
    };
    if (event.function != expected.function || event.state != expected.state) {
      return where() << "expected " << expected.function << " " << expected.state;
    }
    const std::vector<Manifest::Field>& fields = Manifest::OfTheDll().events.at(event.id).fields;
    if (fields.size() != 2 + expected.fields.size()) {
      return where() << "has " << fields.size() - 2 << " further fields, the table "
                     << expected.fields.size();
    }
    for (size_t f = 0; f < expected.fields.size(); ++f) {
      const Manifest::Field& field = fields[2 + f];
      const std::optional<std::string> wanted = expected.fields[f].Presented(field);
      const std::string& written = event.fields.at(field.name);
      if (wanted && written != *wanted) {
        return where() << field.name << " is " << written << ", expected " << *wanted;
      }
    }
  }
  if (events.size() == table.size()) return testing::AssertionSuccess();
  const size_t first = std::min(events.size(), table.size());
  if (events.size() > table.size()) {
    return testing::AssertionFailure() << events.size() << " events, the table " << table.size()
                                       << "; the first beyond it is " << events[first].Title();
  }
  return testing::AssertionFailure() << events.size() << " events, the table " << table.size()
                                     << "; the first missing is " << table[first].function << " "
                                     << table[first].state;
}

}  // namespace qiv::test
