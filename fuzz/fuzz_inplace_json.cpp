// Feeds arbitrary bytes to the in-place JSON reader, in both of its ways with bytes that are not UTF-8,
// checking that it reads every document exactly as Qt's parser does: the same documents are JSON, and
// every value, member and element reads the same through each accessor.

#include "core/InPlaceJson.h"
#include "FuzzPromise.h"
#include "support/QtJsonReading.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The kind and scalar readings of one value.
void compareShallow(const InPlaceJsonValue &value, const QJsonValue &expected)
{
    require(value.isUndefined() == expected.isUndefined(), "undefined");
    require(value.isNull() == expected.isNull(), "null");
    require(value.isBool() == expected.isBool(), "kind: bool");
    require(value.isDouble() == expected.isDouble(), "kind: number");
    require(value.isString() == expected.isString(), "kind: string");
    require(value.isObject() == expected.isObject(), "kind: object");
    require(value.isArray() == expected.isArray(), "kind: array");
    require(value.toBool() == expected.toBool(), "bool value");
    require(value.toDouble() == expected.toDouble(), "number value");
    require(value.toInteger(-7) == expected.toInteger(-7), "integer value");
    require(value.toString() == expected.toString(), "string value");
    require(value.string() == (expected.isString() ? std::optional(expected.toString()) : std::nullopt), "string()");
}

// The value and everything in it, each reached once (a second way to the same value is compared shallowly).
void compare(const InPlaceJsonValue &value, const QJsonValue &expected)
{
    compareShallow(value, expected);

    if (expected.isArray()) {
        const QJsonArray array = expected.toArray();
        require(value.isEmptyArray() == array.isEmpty(), "empty array");
        require(value.everyElementIsObject() == std::all_of(array.begin(), array.end(), [](const QJsonValue &element) {
                    return element.isObject();
                }), "every element an object");
        qsizetype index = 0;
        for (const InPlaceJsonValue element : value.elements()) {
            require(index < array.size(), "more elements");
            compare(element, array.at(index));
            compareShallow(value.at(index), array.at(index));
            ++index;
        }
        require(index == array.size(), "fewer elements");
        require(value.at(index).isUndefined(), "element past the end");
    }
    if (expected.isObject()) {
        const QJsonObject object = expected.toObject();
        require(value.toObject() == object, "toObject()");
        // Members are asked for by ASCII keys only.
        for (auto member = object.begin(); member != object.end(); ++member) {
            const QString &key = member.key();
            if (std::any_of(key.begin(), key.end(), [](QChar c) { return c.unicode() >= 0x80; }))
                continue;
            compare(value.value(key), member.value());
            compareShallow(value[QLatin1StringView(key.toLatin1())], member.value());
        }
        require(value.value(u"\u0001absent").isUndefined(), "absent member");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto invalidUtf8 : {InPlaceJson::InvalidUtf8::Refuse, InPlaceJson::InvalidUtf8::Replace}) {
        const InPlaceJson document(bytes, invalidUtf8);
        compare(document.root(), qtJsonRoot(bytes, invalidUtf8 == InPlaceJson::InvalidUtf8::Replace));
    }
    return 0;
}
