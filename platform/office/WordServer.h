#pragma once

#include <QString>

#include <memory>

class TWordDocument;

// Stands in for the word processor's automation server: the application is the office helper
// of the program's run, which fills documents in a hidden office instance. Failures raise
// Exception with the helper's message.
class TWordApplication
{
public:
    // Brings the helper up, or reuses it while it runs; its profile goes into a new folder
    // inside profileParent.
    void Connect(const QString &profileParent);
    // Opens the file hidden, its macros never run, a template as itself.
    std::unique_ptr<TWordDocument> OpenOld(const QString &path);

    // Whether the user gets to see the documents it shows (PrintPreview).
    bool Visible = false;
};

// A document open in the hidden instance.
class TWordDocument
{
public:
    TWordDocument(int handle, const QString &path, bool visible);

    // Replaces every occurrence of from (or the first one) in the document's text by to,
    // literally and without regard to case, also where from runs over several formattings.
    // Answers how many were replaced.
    int Replace(const QString &from, const QString &to, bool all);
    // Stores the document into its own file in the format it was read in and closes it; when
    // its application is visible, the user's own office program then opens that file, where
    // the user prints.
    void PrintPreview();

private:
    int handle;
    QString path;
    bool visible;
};
