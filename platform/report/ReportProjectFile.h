#pragma once

#include "platform/report/ReportLayout.h"

#include <QList>
#include <QString>

// A project file: named layouts in JSON,
//   {"reports": [{"name": .., "title": .., "style": "table" | "block", "dateFormat": ..,
//                 "orientation": "portrait" | "landscape",
//                 "sections": [{"caption": .., "when": {"field": alias, "values": [..]},
//                               "fields": [[alias, label], [alias, label, "phone" | "image"], ..]}]}]}
// dateFormat, orientation, caption, when and a field's kind may be left out (the ISO form,
// portrait, none, always, text).
class ReportProjectFile
{
public:
    // Throws Exception naming the file when it is missing, unreadable or not of that shape.
    static ReportProjectFile Load(const QString &path);

    QString Path() const { return path; }
    bool Holds(const QString &name) const;
    // Throws Exception when the file holds no report of that name.
    const ReportLayout &Layout(const QString &name) const;

private:
    QString path;
    QList<ReportLayout> layouts;
};
