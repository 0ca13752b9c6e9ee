/*
 * Appends one JSON object to the caller's buffer while its fields are handed over: the constructor
 * writes the opening brace, each field call adds a line through beginField, and finish closes the
 * object. m_first and m_lastKey carry over from one field to the next whether a comma is due and
 * which key came last. The text is complete JSON once finish has been called, after the last
 * field.
 */
#include "core/IndentedJsonFields.h"

#include "core/JsonStringWriter.h"
#include "core/UuidText.h"

namespace {

constexpr int stepSpaces = 4;

} // namespace

IndentedJsonFields::IndentedJsonFields(QByteArray &out, DateForm form, int depth)
    : m_out(out), m_form(form), m_depth(depth)
{
    m_out.append('{');
}

void IndentedJsonFields::beginLine(bool first, int depth)
{
    // The line break comes before a line, so a comma is written only when another member really
    // follows.
    m_out.append(first ? "\n" : ",\n");
    m_out.append(qsizetype(depth) * stepSpaces, ' ');
}

void IndentedJsonFields::beginField(QLatin1StringView key)
{
    // Strictly ascending, so a repeated key fails as well.
    Q_ASSERT(m_first || m_lastKey < key);
    m_lastKey = key;
    beginLine(m_first, m_depth + 1);
    m_first = false;
    m_out.append('"');
    m_out.append(key.data(), key.size()); // keys are plain identifiers
    m_out.append("\": ", 3);
}

void IndentedJsonFields::field(QLatin1StringView key, const QString &text)
{
    beginField(key);
    m_out.append('"');
    JsonStringWriter::append(m_out, text);
    m_out.append('"');
}

void IndentedJsonFields::field(QLatin1StringView key, bool flag)
{
    beginField(key);
    m_out.append(flag ? "true" : "false");
}

// Numbers as Qt writes them: it keeps whole numbers given as integers apart from doubles.
void IndentedJsonFields::field(QLatin1StringView key, qint64 number)
{
    beginField(key);
    IndentedJsonText::append(m_out, QJsonValue(number), m_depth + 1);
}

void IndentedJsonFields::field(QLatin1StringView key, double number)
{
    beginField(key);
    IndentedJsonText::append(m_out, QJsonValue(number), m_depth + 1);
}

void IndentedJsonFields::field(QLatin1StringView key, const QUuid &id)
{
    beginField(key);
    const std::array<char, 36> text = UuidText::upperCanonical(id);
    m_out.append('"');
    m_out.append(text.data(), qsizetype(text.size()));
    m_out.append('"');
}

void IndentedJsonFields::field(QLatin1StringView key, const QDateTime &date)
{
    beginField(key);
    IndentedJsonText::append(m_out, JsonFields::dateValue(date, m_form), m_depth + 1);
}

void IndentedJsonFields::finish()
{
    // No comma, as no member follows; without fields the braces still stand on two lines.
    beginLine(true, m_depth);
    m_out.append('}');
}
