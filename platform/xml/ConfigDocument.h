#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One attribute of an element, kept in the order of the file.
struct XmlAttribute
{
    QString name;
    QString value;
};

// A node of the document, in document order. Whitespace between elements is kept as text,
// so that a document saved unchanged comes out as it was read.
struct XmlNode
{
    enum class Kind { Element, Text, CData, Comment, ProcessingInstruction, Doctype };

    Kind kind = Kind::Element;
    QString name;                       // element: qualified name; instruction: target
    QString text;                       // text, comment, instruction data, document type
    QList<XmlAttribute> attributes;
    QList<XmlNode> children;

    QString LocalName() const;          // the element name without its prefix
    bool IsWhitespace() const;          // plain text of blanks and line ends only
};

// A child of the root element read as one setting: its local name and the values of its
// first and second attribute, taken by position.
struct ConfigRow
{
    QString name;
    QString first;
    QString second;
};

// The configuration file as an ordered element model: elements, attributes and everything
// between them keep their order when the document is saved again. Loading a file that cannot
// be read or is not well-formed raises EDOMParseError with the parser's message; the other
// operations raise Exception when the document does not hold what they need.
class ConfigDocument
{
public:
    static ConfigDocument Load(const QString &path);
    // Writes the document, in UTF-8. Raises Exception when the file cannot be written.
    void Save(const QString &path) const;

    // Writes the six-line default file when nothing exists at path: true when written now,
    // false when a file was there already (it is left untouched). Raises Exception when the
    // file cannot be created or written; a half-written file is removed again.
    static bool WriteTemplate(const QString &path);
    static QByteArray TemplateText();

    // Every child of the root element as a row. A comment, text, instruction or an element
    // with fewer than two attributes among them raises Exception.
    QList<ConfigRow> Rows() const;

    // The first attribute's value of the last child of the root element with that local
    // name; empty when there is none. Raises Exception when that element has no attribute.
    QString LastChildFirstAttribute(const QString &localName) const;

    // The first element of that qualified name in document order, attribute read by name.
    // Raises Exception when the element or the attribute is missing.
    QString ElementAttribute(const QString &tagName, const QString &attribute) const;
    // Sets the attribute by name on that element (a new attribute goes last).
    void SetElementAttribute(const QString &tagName, const QString &attribute, const QString &value);

    // Sets the attribute by name on the last child of the root element with that local
    // name, the element that LastChildFirstAttribute and Rows take. Raises Exception when
    // there is no such child.
    void SetLastChildAttribute(const QString &localName, const QString &attribute, const QString &value);

private:
    QByteArray ToXml() const;
    XmlNode *LastChild(const QString &localName);
    const XmlNode *LastChild(const QString &localName) const;
    const XmlNode *FirstElement(const QString &tagName) const;
    XmlNode *FirstElement(const QString &tagName);

    QString version;                    // of the XML declaration; empty when there was none
    QList<XmlNode> prolog;              // comments, instructions, document type before the root
    XmlNode root;
    QList<XmlNode> epilog;              // comments and instructions after it
};
