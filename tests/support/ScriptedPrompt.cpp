/*
 * Becomes the prompt layer's responder while it lives, and on destruction it sets the responder to
 * nullptr rather than restoring an earlier one. Answer and Pick queue replies, which are used one
 * per request in order of arrival. Respond records each request and, once the queue is empty,
 * falls back to a default for the request's kind.
 */
#include "tests/support/ScriptedPrompt.h"

#include "foundation/QZDatabaseUnit.h"
#include "platform/ado/AdoConnection.h"

ScriptedPrompt::ScriptedPrompt()
{
    Prompt::SetResponder(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    Prompt::SetResponder(nullptr);
}

void ScriptedPrompt::Answer(Prompt::Answer answer)
{
    Prompt::Reply reply;
    reply.answer = answer;
    script << reply;
}

void ScriptedPrompt::Pick(const QStringList &paths)
{
    Prompt::Reply reply;
    // An empty pick is sent as Cancel; any paths are sent as Ok with the paths attached.
    reply.answer = paths.isEmpty() ? Prompt::Answer::Cancel : Prompt::Answer::Ok;
    reply.paths = paths;
    script << reply;
}

void ScriptedPrompt::OnQuestion(std::function<void()> action)
{
    onQuestion = std::move(action);
}

Prompt::Reply ScriptedPrompt::Respond(const Prompt::Request &request)
{
    // The server ends a session that waits for its client under table locks for long: no change
    // may wait for the user under them.
    if (db && db->connection && db->connection->TablesLocked())
        qFatal("The user was asked while the program held table locks: %s", qPrintable(request.text));
    // The request is recorded before any answer is given, so Texts and Told include it whichever
    // reply follows.
    requests << request;
    // Only the two question kinds fire onQuestion; messages and choosers do not.
    const bool question = request.kind == Prompt::Kind::YesNo || request.kind == Prompt::Kind::YesNoCancel;
    if (question && onQuestion)
        onQuestion();
    // Queued replies are not matched to the request's kind: a queued Answer is handed to the next
    // request even when that request is a chooser.
    if (!script.isEmpty())
        return script.takeFirst();
    Prompt::Reply reply;
    switch (request.kind) {
    case Prompt::Kind::Message: reply.answer = Prompt::Answer::Ok; break;
    case Prompt::Kind::YesNo: reply.answer = Prompt::Answer::No; break;
    // The default case also covers YesNoCancel, so an unscripted Yes/No/Cancel question is
    // cancelled rather than answered No.
    default: reply.answer = Prompt::Answer::Cancel; break;
    }
    return reply;
}

QStringList ScriptedPrompt::Texts() const
{
    QStringList texts;
    for (const Prompt::Request &request : requests)
        texts << request.text;
    return texts;
}

QStringList ScriptedPrompt::Told() const
{
    // Texts keep the order of the requests, with the chooser kinds skipped.
    QStringList texts;
    for (const Prompt::Request &request : requests)
        if (request.kind == Prompt::Kind::Message || request.kind == Prompt::Kind::YesNo
            || request.kind == Prompt::Kind::YesNoCancel)
            texts << request.text;
    return texts;
}
