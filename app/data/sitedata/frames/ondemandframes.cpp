#include "data/sitedata/frames/ondemandframes.h"

#include <simdjson.h>

#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace korvo {

namespace {

namespace od = simdjson::ondemand;

// Thrown inside the pass when the answer is not one this reader takes.
struct OdDeclined {};

[[noreturn]] void odDecline()
{
    throw OdDeclined{};
}

template<typename T, typename Result>
T odValue(Result &&result)
{
    T value;
    if (std::forward<Result>(result).get(value) != simdjson::SUCCESS)
        odDecline();
    return value;
}

// Nesting of a skipped member's value that the pass still walks; deeper ones
// go to the validating reader.
constexpr int odSkipDepthLimit = 128;

QString odText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Walks a member this reader does not use, checking that it is valid JSON,
// as the validating reader does for the whole answer.
void odCheckSkipped(od::value &value, int depth)
{
    if (depth > odSkipDepthLimit)
        odDecline();
    switch (odValue<od::json_type>(value.type())) {
    case od::json_type::array:
        for (auto element : odValue<od::array>(value.get_array())) {
            auto item = odValue<od::value>(std::move(element));
            odCheckSkipped(item, depth + 1);
        }
        break;
    case od::json_type::object:
        for (auto member : odValue<od::object>(value.get_object())) {
            auto field = odValue<od::field>(std::move(member));
            (void)odValue<std::string_view>(field.unescaped_key());
            odCheckSkipped(field.value(), depth + 1);
        }
        break;
    case od::json_type::number:
        (void)odValue<od::number>(value.get_number());
        break;
    case od::json_type::string:
        (void)odValue<std::string_view>(value.get_string());
        break;
    case od::json_type::boolean:
        (void)odValue<bool>(value.get_bool());
        break;
    case od::json_type::null:
        if (!odValue<bool>(value.is_null()))
            odDecline();
        break;
    }
}

struct OdDescription {
    QString name;
    FieldType type = FieldType::other;
};

} // namespace

struct OnDemandFrameReader::State {
    od::parser parser;
    // The answer copied with the padding simdjson reads past its end.
    std::unique_ptr<char[]> buffer;
    std::size_t bufferCapacity = 0;
    // Lists and objects in cells are kept as the validating reader prints
    // them. Its depth leaves room for the members around a cell, so a cell
    // it reads never makes the whole answer too deep for the validating one.
    simdjson::dom::parser cellParser;

    State()
    {
        if (cellParser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, simdjson::DEFAULT_MAX_DEPTH - 16) != simdjson::SUCCESS)
            throw std::bad_alloc();
    }

    void appendNested(std::string_view json, FieldValues &values)
    {
        simdjson::dom::element element;
        if (cellParser.parse(json.data(), json.size()).get(element) != simdjson::SUCCESS)
            odDecline();
        values.appendOther(odText(simdjson::minify(element)));
    }

    void readCell(od::value &cell, FieldValues &values)
    {
        switch (odValue<od::json_type>(cell.type())) {
        case od::json_type::number: {
            // As the validating reader reads it: integers converted to double.
            const od::number number = odValue<od::number>(cell.get_number());
            const od::number_type type = number.get_number_type();
            values.appendNumber(type == od::number_type::floating_point_number ? number.get_double()
                                : type == od::number_type::signed_integer   ? static_cast<double>(number.get_int64())
                                                                             : static_cast<double>(number.get_uint64()));
            break;
        }
        case od::json_type::string:
            values.appendString(odText(odValue<std::string_view>(cell.get_string())));
            break;
        case od::json_type::boolean:
            values.appendBoolean(odValue<bool>(cell.get_bool()));
            break;
        case od::json_type::null:
            if (!odValue<bool>(cell.is_null()))
                odDecline();
            values.appendNull();
            break;
        case od::json_type::array: {
            auto array = odValue<od::array>(cell.get_array());
            appendNested(odValue<std::string_view>(array.raw_json()), values);
            break;
        }
        case od::json_type::object: {
            auto object = odValue<od::object>(cell.get_object());
            appendNested(odValue<std::string_view>(object.raw_json()), values);
            break;
        }
        }
    }

    void readColumn(od::value &column, FieldValues *values)
    {
        auto cells = odValue<od::array>(column.get_array());
        for (auto element : cells) {
            auto cell = odValue<od::value>(std::move(element));
            if (values)
                readCell(cell, *values);
            else
                odCheckSkipped(cell, 1);
        }
    }

    void readData(od::value &dataValue, QList<FieldValues> &columns)
    {
        auto data = odValue<od::object>(dataValue.get_object());
        bool seenValues = false;
        for (auto member : data) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "values" && !seenValues) {
                seenValues = true;
                if (odValue<bool>(value.is_null()))
                    continue;
                qsizetype index = 0;
                // The columns of a frame are mostly of one length: each is
                // sized as the one before it.
                std::size_t rows = 0;
                for (auto element : odValue<od::array>(value.get_array())) {
                    auto column = odValue<od::value>(std::move(element));
                    FieldValues *values = index < columns.size() ? &columns[index] : nullptr;
                    if (values && rows > 0)
                        values->reserve(rows);
                    readColumn(column, values);
                    if (values)
                        rows = static_cast<std::size_t>(values->size());
                    ++index;
                }
            } else {
                odCheckSkipped(value, 1);
            }
        }
    }

    void readSchema(od::value &schemaValue, std::optional<QString> &refId, QList<OdDescription> &descriptions)
    {
        auto schema = odValue<od::object>(schemaValue.get_object());
        bool seenRefId = false;
        bool seenFields = false;
        for (auto member : schema) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "refId" && !seenRefId) {
                seenRefId = true;
                if (!odValue<bool>(value.is_null()))
                    refId = odText(odValue<std::string_view>(value.get_string()));
            } else if (key == "fields" && !seenFields) {
                seenFields = true;
                if (odValue<bool>(value.is_null()))
                    continue;
                for (auto element : odValue<od::array>(value.get_array())) {
                    auto description = odValue<od::value>(std::move(element));
                    descriptions.append(readDescription(description));
                }
            } else {
                odCheckSkipped(value, 1);
            }
        }
    }

    OdDescription readDescription(od::value &descriptionValue)
    {
        OdDescription description;
        auto object = odValue<od::object>(descriptionValue.get_object());
        bool seenName = false;
        bool seenType = false;
        for (auto member : object) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "name" && !seenName) {
                seenName = true;
                if (!odValue<bool>(value.is_null()))
                    description.name = odText(odValue<std::string_view>(value.get_string()));
            } else if (key == "type" && !seenType) {
                seenType = true;
                if (!odValue<bool>(value.is_null()))
                    description.type = fieldTypeFromName(odValue<std::string_view>(value.get_string()));
            } else {
                odCheckSkipped(value, 1);
            }
        }
        return description;
    }

    DataFrame readFrame(od::value &frameValue, const QString &entryKey)
    {
        auto frame = odValue<od::object>(frameValue.get_object());
        std::optional<QString> refId;
        QList<OdDescription> descriptions;
        QList<FieldValues> columns;
        bool seenSchema = false;
        bool seenData = false;
        // Data sent before the schema is read once the schema is known.
        bool dataLater = false;
        for (auto member : frame) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "schema" && !seenSchema) {
                seenSchema = true;
                if (!odValue<bool>(value.is_null()))
                    readSchema(value, refId, descriptions);
                columns.reserve(descriptions.size());
                for (const OdDescription &description : descriptions)
                    columns.append(FieldValues(description.type == FieldType::time));
            } else if (key == "data" && !seenData) {
                seenData = true;
                if (odValue<bool>(value.is_null()))
                    continue;
                if (seenSchema)
                    readData(value, columns);
                else
                    dataLater = true; // skipped unchecked here, read and checked below
            } else {
                odCheckSkipped(value, 1);
            }
        }
        if (dataLater) {
            if (!odValue<bool>(frame.reset()))
                odDecline();
            for (auto member : frame) {
                auto field = odValue<od::field>(std::move(member));
                if (odValue<std::string_view>(field.unescaped_key()) == "data") {
                    readData(field.value(), columns);
                    break;
                }
            }
        }

        QList<Field> fields;
        fields.reserve(descriptions.size());
        for (qsizetype i = 0; i < descriptions.size(); ++i)
            fields.append(Field(std::move(descriptions[i].name), descriptions[i].type, std::move(columns[i])));
        return DataFrame(std::move(fields), std::nullopt, refId ? std::move(refId) : std::optional<QString>(entryKey));
    }

    void readResult(od::value &resultValue, const QString &entryKey, QList<DataFrame> &frames)
    {
        auto result = odValue<od::object>(resultValue.get_object());
        bool seenFrames = false;
        for (auto member : result) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "error") {
                odDecline(); // the validating reader reports the query error
            } else if (key == "frames" && !seenFrames) {
                seenFrames = true;
                if (odValue<bool>(value.is_null()))
                    continue;
                for (auto element : odValue<od::array>(value.get_array())) {
                    auto frame = odValue<od::value>(std::move(element));
                    frames.append(readFrame(frame, entryKey));
                }
            } else {
                odCheckSkipped(value, 1);
            }
        }
    }

    void readAnswer(const char *json, std::size_t length, QList<DataFrame> &frames)
    {
        auto document = odValue<od::document>(parser.iterate(json, length, length + simdjson::SIMDJSON_PADDING));
        auto root = odValue<od::object>(document.get_object());
        bool seenResults = false;
        for (auto member : root) {
            auto field = odValue<od::field>(std::move(member));
            const auto key = odValue<std::string_view>(field.unescaped_key());
            od::value &value = field.value();
            if (key == "results" && !seenResults) {
                seenResults = true;
                if (odValue<bool>(value.is_null()))
                    continue;
                for (auto entryMember : odValue<od::object>(value.get_object())) {
                    auto entry = odValue<od::field>(std::move(entryMember));
                    const QString entryKey = odText(odValue<std::string_view>(entry.unescaped_key()));
                    readResult(entry.value(), entryKey, frames);
                }
            } else {
                odCheckSkipped(value, 1);
            }
        }
        // Nothing may follow the answer's object.
        const char *end = nullptr;
        if (document.current_location().get(end) != simdjson::OUT_OF_BOUNDS)
            odDecline();
    }
};

OnDemandFrameReader::OnDemandFrameReader()
    : m_state(std::make_unique<State>())
{
}

OnDemandFrameReader::~OnDemandFrameReader() = default;

bool OnDemandFrameReader::read(const QByteArray &answer, QList<DataFrame> &frames)
{
    frames.clear();
    const auto length = static_cast<std::size_t>(answer.size());
    State &s = *m_state;
    // simdjson reads up to its padding past the end: an answer with that
    // much room allocated after it is read in place (as simdjson does with a
    // std::string), any other is copied first.
    const char *json = answer.constData();
    // (data_ptr() only hands out the array's pointer: nothing is detached.)
    if (const_cast<QByteArray &>(answer).data_ptr().freeSpaceAtEnd() < static_cast<qsizetype>(simdjson::SIMDJSON_PADDING)) {
        if (s.bufferCapacity < length + simdjson::SIMDJSON_PADDING) {
            s.bufferCapacity = length + length / 4 + simdjson::SIMDJSON_PADDING;
            s.buffer = std::make_unique_for_overwrite<char[]>(s.bufferCapacity);
        }
        std::memcpy(s.buffer.get(), answer.constData(), length);
        std::memset(s.buffer.get() + length, ' ', simdjson::SIMDJSON_PADDING);
        json = s.buffer.get();
    }
    try {
        s.readAnswer(json, length, frames);
        return true;
    } catch (const OdDeclined &) {
        frames.clear();
        return false;
    }
}

const char *OnDemandFrameReader::kernelName()
{
    return simdjson::builtin_implementation()->name().data();
}

} // namespace korvo
