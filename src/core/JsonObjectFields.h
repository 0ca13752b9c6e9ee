#pragma once

#include "core/JsonFields.h"

// Collects a record's fields into a QJsonObject, each written as the stores and files write it (ids in
// upper case, dates in the document's form, an absent optional not at all). A record hands its fields to
// this and to IndentedJsonFields alike, from one list.
class JsonObjectFields {
public:
    explicit JsonObjectFields(DateForm form) : m_form(form) {}

    void field(QLatin1StringView key, const QString &text) { m_object.insert(key, text); }
    void field(QLatin1StringView key, bool flag) { m_object.insert(key, flag); }
    void field(QLatin1StringView key, qint64 number) { m_object.insert(key, number); }
    void field(QLatin1StringView key, double number) { m_object.insert(key, number); }
    void field(QLatin1StringView key, const QUuid &id) { m_object.insert(key, JsonFields::uuidText(id)); }
    void field(QLatin1StringView key, const QDateTime &date) { m_object.insert(key, JsonFields::dateValue(date, m_form)); }
    template <typename T>
    void field(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value)
            field(key, *value);
    }
    template <typename Record>
    void field(QLatin1StringView key, const QList<Record> &records)
    {
        m_object.insert(key, JsonFields::arrayOf(records, m_form));
    }

    QJsonObject take() { return std::move(m_object); }

private:
    const DateForm m_form;
    QJsonObject m_object;
};
