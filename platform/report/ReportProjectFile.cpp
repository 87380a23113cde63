/*
 * Reads report layouts from a JSON project file and checks their shape. The helpers throw Refused,
 * whose reason lacks the file name, as soon as a value has the wrong type or an unknown word. Load
 * turns that into one Exception naming the file, so no half-read file is returned. Lookups go by
 * name, and the first layout of a name wins.
 */
#include "platform/report/ReportProjectFile.h"

#include "platform/errors/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace
{
// The reason a file is refused, for the message that names the file.
class Refused : public std::exception
{
public:
    explicit Refused(QString why) : reason(std::move(why)) {}
    const char *what() const noexcept override { return "refused"; }
    QString reason;
};

// A missing key gives an empty text only when optional; a key present with another type, null
// included, is refused even when optional.
QString Text(const QJsonObject &object, const QString &key, bool required = true)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isUndefined() && !required)
        return QString();
    throw Refused("\"" + key + "\" is not a text");
}

QJsonArray Array(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        throw Refused("\"" + key + "\" is not a list");
    return value.toArray();
}

ReportField FieldOf(const QJsonValue &value)
{
    const QJsonArray parts = value.toArray();
    if (parts.size() < 2 || parts.size() > 3 || !parts.at(0).isString() || !parts.at(1).isString())
        throw Refused("a field is not a pair of alias and label, with a kind or without");
    ReportField field{parts.at(0).toString(), parts.at(1).toString()};
    // With two parts, at(2) is out of bounds and reads as an empty text, so the field stays text.
    // With three parts, any kind other than "phone" or "image", a number such as 5 included, is
    // refused.
    const QString kind = parts.at(2).toString();
    if (kind == "phone")
        field.kind = ReportField::Kind::Phone;
    else if (kind == "image")
        field.kind = ReportField::Kind::Image;
    else if (parts.size() == 3)
        throw Refused("field \"" + field.field + "\" has the unknown kind \"" + kind + "\"");
    return field;
}

void ConditionOf(const QJsonObject &section, ReportSection &into)
{
    // A "when" that is not an object reads as an empty object and is refused for lacking "field".
    const QJsonValue when = section.value("when");
    if (when.isUndefined())
        return;
    into.whenField = Text(when.toObject(), "field");
    for (const QJsonValue &value : Array(when.toObject(), "values"))
        into.whenValues << value.toString();
}

ReportLayout LayoutOf(const QJsonObject &report)
{
    ReportLayout layout;
    layout.name = Text(report, "name");
    layout.title = Text(report, "title");
    const QString style = Text(report, "style");
    if (style == "table")
        layout.style = ReportLayout::Style::Table;
    else if (style == "block")
        layout.style = ReportLayout::Style::Block;
    else
        throw Refused("report \"" + layout.name + "\" has the unknown style \"" + style + "\"");
    layout.dateFormat = Text(report, "dateFormat", false);
    const QString orientation = Text(report, "orientation", false);
    // Left out or "portrait", the orientation stays at the layout's portrait default.
    if (orientation == "landscape")
        layout.orientation = QPageLayout::Landscape;
    else if (!orientation.isEmpty() && orientation != "portrait")
        throw Refused("report \"" + layout.name + "\" has the unknown orientation \"" + orientation + "\"");
    for (const QJsonValue &value : Array(report, "sections")) {
        // A section that is not an object reads as empty and is refused for lacking "fields".
        const QJsonObject object = value.toObject();
        ReportSection section;
        section.caption = Text(object, "caption", false);
        ConditionOf(object, section);
        for (const QJsonValue &field : Array(object, "fields"))
            section.fields << FieldOf(field);
        layout.sections << section;
    }
    if (layout.style == ReportLayout::Style::Table && layout.sections.size() != 1)
        throw Refused("table report \"" + layout.name + "\" needs exactly one section");
    return layout;
}
}

ReportProjectFile ReportProjectFile::Load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw Exception("The project file \"" + path + "\" does not exist.");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("The project file \"" + path + "\" cannot be read. " + file.errorString());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ReportProjectFile project;
    project.path = path;
    try {
        // A parse failure leaves the document null with the reason in error; an array at the top
        // reads as an empty object, refused for lacking "reports".
        if (document.isNull())
            throw Refused(error.errorString());
        for (const QJsonValue &report : Array(document.object(), "reports"))
            project.layouts << LayoutOf(report.toObject());
    } catch (const Refused &refused) {
        // For example, a numeric title ends the message with: is not valid: "title" is not a text.
        throw Exception("The project file \"" + path + "\" is not valid: " + refused.reason + ".");
    }
    return project;
}

bool ReportProjectFile::Holds(const QString &name) const
{
    return std::any_of(layouts.cbegin(), layouts.cend(), [&](const ReportLayout &layout) { return layout.name == name; });
}

// The returned reference stays valid only while this object lives.
const ReportLayout &ReportProjectFile::Layout(const QString &name) const
{
    for (const ReportLayout &layout : layouts)
        if (layout.name == name)
            return layout;
    throw Exception("The project file \"" + path + "\" has no report \"" + name + "\".");
}
