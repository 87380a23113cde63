/*
 * Keeps an XML configuration file as a tree of XmlNode values so that it can be changed and
 * written back close to how it was read. Load stores the version, the doctype, and the comments
 * and instructions before and after the root; the root keeps its elements, text, CDATA, comments
 * and attribute order. ToXml and Save write the tree back. Getters and setters find elements
 * either among the root's direct children by local name, where the last one wins, or anywhere by
 * qualified name, where the first one in document order wins.
 */
#include "platform/xml/ConfigDocument.h"

#include "platform/errors/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace
{
XmlNode MakeNode(XmlNode::Kind kind, const QString &name, const QString &text)
{
    XmlNode node;
    node.kind = kind;
    node.name = name;
    node.text = text;
    return node;
}

// The comment or instruction the reader stands on; false for any other token.
bool ReadMisc(const QXmlStreamReader &reader, QList<XmlNode> &into)
{
    if (reader.tokenType() == QXmlStreamReader::Comment) {
        into.append(MakeNode(XmlNode::Kind::Comment, QString(), reader.text().toString()));
        return true;
    }
    if (reader.tokenType() == QXmlStreamReader::ProcessingInstruction) {
        into.append(MakeNode(XmlNode::Kind::ProcessingInstruction, reader.processingInstructionTarget().toString(),
                             reader.processingInstructionData().toString()));
        return true;
    }
    return false;
}

// Reads the element the reader stands on, up to its end tag. A parse error ends the walk
// early; the caller looks at the reader's error.
XmlNode ReadElement(QXmlStreamReader &reader)
{
    XmlNode element = MakeNode(XmlNode::Kind::Element, reader.qualifiedName().toString(), QString());
    // The attributes are taken before readNext moves the reader off the start tag.
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        element.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The recursive call consumes the child's end tag, so the next EndElement seen here is
            // this element's own.
            element.children.append(ReadElement(reader));
            break;
        case QXmlStreamReader::EndElement:
            return element;
        case QXmlStreamReader::Characters:
            // Whitespace between tags also arrives as Characters and is kept as Text, so
            // indentation survives a round trip.
            element.children.append(MakeNode(reader.isCDATA() ? XmlNode::Kind::CData : XmlNode::Kind::Text,
                                             QString(), reader.text().toString()));
            break;
        default:
            // Tokens other than comments and instructions fall through ReadMisc and are not kept.
            ReadMisc(reader, element.children);
            break;
        }
    }
    return element;
}

void WriteNode(QXmlStreamWriter &writer, const XmlNode &node)
{
    switch (node.kind) {
    case XmlNode::Kind::Element:
        // An element without children, such as <a></a>, is written as <a/>; its attributes must
        // follow the start tag before any child.
        if (node.children.isEmpty())
            writer.writeEmptyElement(node.name);
        else
            writer.writeStartElement(node.name);
        for (const XmlAttribute &attribute : node.attributes)
            writer.writeAttribute(attribute.name, attribute.value);
        for (const XmlNode &child : node.children)
            WriteNode(writer, child);
        if (!node.children.isEmpty())
            writer.writeEndElement();
        break;
    case XmlNode::Kind::Text:
        writer.writeCharacters(node.text);
        break;
    case XmlNode::Kind::CData:
        writer.writeCDATA(node.text);
        break;
    case XmlNode::Kind::Comment:
        writer.writeComment(node.text);
        break;
    case XmlNode::Kind::ProcessingInstruction:
        writer.writeProcessingInstruction(node.name, node.text);
        break;
    case XmlNode::Kind::Doctype:
        writer.writeDTD(node.text);
        break;
    }
}

const XmlNode *FindFirst(const XmlNode &node, const QString &tagName)
{
    // The search is depth first in document order and compares the full qualified name, prefix
    // included; non-element nodes never match.
    if (node.kind != XmlNode::Kind::Element)
        return nullptr;
    if (node.name == tagName)
        return &node;
    for (const XmlNode &child : node.children) {
        if (const XmlNode *found = FindFirst(child, tagName))
            return found;
    }
    return nullptr;
}

void SetAttribute(XmlNode &element, const QString &name, const QString &value)
{
    // An existing attribute keeps its place; a new one goes last.
    for (XmlAttribute &attribute : element.attributes) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    element.attributes.append({name, value});
}
}

QString XmlNode::LocalName() const
{
    // Without a colon, lastIndexOf gives -1 and the whole name is kept; "cfg:Username" gives
    // "Username".
    return name.mid(name.lastIndexOf(':') + 1);
}

bool XmlNode::IsWhitespace() const
{
    if (kind != Kind::Text)
        return false;
    // Empty text passes as whitespace too.
    for (const QChar c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

ConfigDocument ConfigDocument::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDOMParseError("Unable to open \"" + path + "\": " + file.errorString());

    QXmlStreamReader reader(&file);
    // Namespace declarations stay ordinary attributes, in their place among the others.
    reader.setNamespaceProcessing(false);

    ConfigDocument document;
    bool rootRead = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            document.version = reader.documentVersion().toString();
            break;
        case QXmlStreamReader::DTD:
            // The doctype is stored trimmed as one node and written back with writeDTD.
            document.prolog.append(MakeNode(XmlNode::Kind::Doctype, QString(), reader.text().trimmed().toString()));
            break;
        case QXmlStreamReader::StartElement:
            document.root = ReadElement(reader);
            rootRead = true;
            break;
        default:
            // Comments and instructions go to prolog until the root has been read, and to epilog
            // after it; whitespace between top-level nodes makes ReadMisc return false and is
            // dropped.
            ReadMisc(reader, rootRead ? document.epilog : document.prolog);
            break;
        }
    }
    // A parse error stops the reading and throws with the reader's position, so a partly read
    // document is never returned.
    if (reader.hasError())
        throw EDOMParseError(QString("%1 (line %2, column %3 of \"%4\")")
                                 .arg(reader.errorString())
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber())
                                 .arg(path));
    return document;
}

QByteArray ConfigDocument::ToXml() const
{
    // Written into a text, so that the declaration names no encoding: UTF-8 is the default.
    QString text;
    QXmlStreamWriter writer(&text);
    bool first = true;
    // Top-level nodes are separated by one line break each, in place of the whitespace that Load
    // dropped.
    const auto separate = [&] {
        if (!first)
            writer.writeCharacters("\n");
        first = false;
    };
    // A document read without a declaration has no version and is written without one.
    if (!version.isEmpty()) {
        separate();
        writer.writeStartDocument(version);
    }
    for (const XmlNode &node : prolog) {
        separate();
        WriteNode(writer, node);
    }
    separate();
    WriteNode(writer, root);
    for (const XmlNode &node : epilog) {
        separate();
        WriteNode(writer, node);
    }
    return text.toUtf8();
}

void ConfigDocument::Save(const QString &path) const
{
    const QByteArray bytes = ToXml();
    QSaveFile file(path);
    // A program folder that the user may not write into can still hold a writable file.
    file.setDirectWriteFallback(true);
    // QSaveFile puts the bytes in place only at commit; a failed open, a short write or a failed
    // commit throws with the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception("Unable to write \"" + path + "\": " + file.errorString());
}

QByteArray ConfigDocument::TemplateText()
{
    // Each child carries two attributes, the number that Rows requires.
    return "<?xml version=\"1.0\"?>\n"
           "<root>\n"
           "  <Username attr1=\"\" attr2=\"false\"/>\n"
           "  <Password attr1=\"\" attr2=\"false\"/>\n"
           "  <ServerHost attr1=\"\" attr2=\"\"/>\n"
           "</root>";
}

bool ConfigDocument::WriteTemplate(const QString &path)
{
    // An existing file is left alone and reported by false; true means the template was written.
    if (QFileInfo::exists(path))
        return false;
    QFile file(path);
    // NewOnly: a file that appeared meanwhile is still never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Exception("Unable to create \"" + path + "\": " + file.errorString());
    const QByteArray text = TemplateText();
    if (file.write(text) != text.size() || !file.flush()) {
        const QString reason = file.errorString();
        // A half-written file would count as existing and never be written again.
        file.remove();
        throw Exception("Unable to write \"" + path + "\": " + reason);
    }
    return true;
}

QList<ConfigRow> ConfigDocument::Rows() const
{
    QList<ConfigRow> rows;
    for (const XmlNode &child : root.children) {
        // Whitespace text between the rows is skipped; any other child that is not an element, a
        // comment included, throws.
        if (child.IsWhitespace())
            continue;
        if (child.kind != XmlNode::Kind::Element)
            throw Exception("The element " + root.name + " holds content that is not an element.");
        if (child.attributes.size() < 2)
            throw Exception("The element " + child.name + " has fewer than two attributes.");
        // The values are taken by position, not by attribute name: the first and second attributes
        // in file order; any further ones are ignored.
        rows.append({child.LocalName(), child.attributes.at(0).value, child.attributes.at(1).value});
    }
    return rows;
}

const XmlNode *ConfigDocument::LastChild(const QString &localName) const
{
    // Only the root's direct children are searched, from the end, so of two matching elements the
    // later one is found.
    for (auto child = root.children.crbegin(); child != root.children.crend(); ++child) {
        if (child->kind == XmlNode::Kind::Element && child->LocalName() == localName)
            return &*child;
    }
    return nullptr;
}

XmlNode *ConfigDocument::LastChild(const QString &localName)
{
    // Shares the const search; the const_cast only removes the const that std::as_const added,
    // since *this is not const here.
    return const_cast<XmlNode *>(std::as_const(*this).LastChild(localName));
}

const XmlNode *ConfigDocument::FirstElement(const QString &tagName) const
{
    return FindFirst(root, tagName);
}

XmlNode *ConfigDocument::FirstElement(const QString &tagName)
{
    return const_cast<XmlNode *>(std::as_const(*this).FirstElement(tagName));
}

QString ConfigDocument::LastChildFirstAttribute(const QString &localName) const
{
    const XmlNode *element = LastChild(localName);
    // A missing element gives an empty string, but an element that is present without any
    // attribute throws.
    if (!element)
        return QString();
    if (element->attributes.isEmpty())
        throw Exception("The element " + element->name + " has no attribute.");
    return element->attributes.first().value;
}

QString ConfigDocument::ElementAttribute(const QString &tagName, const QString &attribute) const
{
    const XmlNode *element = FirstElement(tagName);
    if (!element)
        throw Exception("The configuration file has no element " + tagName + ".");
    for (const XmlAttribute &candidate : element->attributes) {
        // Attribute names are compared exactly, prefix and case included.
        if (candidate.name == attribute)
            return candidate.value;
    }
    throw Exception("The element " + tagName + " has no attribute " + attribute + ".");
}

void ConfigDocument::SetElementAttribute(const QString &tagName, const QString &attribute, const QString &value)
{
    XmlNode *element = FirstElement(tagName);
    if (!element)
        throw Exception("The configuration file has no element " + tagName + ".");
    // The change stays in memory until Save writes the document.
    SetAttribute(*element, attribute, value);
}

void ConfigDocument::SetLastChildAttribute(const QString &localName, const QString &attribute, const QString &value)
{
    XmlNode *element = LastChild(localName);
    // A missing element throws here, unlike in LastChildFirstAttribute.
    if (!element)
        throw Exception("The element " + root.name + " has no element " + localName + ".");
    SetAttribute(*element, attribute, value);
}
