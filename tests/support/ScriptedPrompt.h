#pragma once

#include "platform/prompt/Prompt.h"

#include <QList>

#include <functional>

// Answers the prompt layer from a script and records every request, for as long as it lives.
// With the script empty, a message is acknowledged, a question answered No and a chooser
// cancelled.
class ScriptedPrompt : public Prompt::Responder
{
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    void Answer(Prompt::Answer answer);
    void Pick(const QStringList &paths);  // the next chooser's pick; empty = cancelled
    // Runs each time a question (Yes/No or Yes/No/Cancel) is asked, before its answer: what a
    // second client does while the user reads it.
    void OnQuestion(std::function<void()> action);

    Prompt::Reply Respond(const Prompt::Request &request) override;

    QList<Prompt::Request> requests;
    QStringList Texts() const;  // the texts of all requests, in order
    QStringList Told() const;   // those of the messages and questions, the choosers left out

private:
    QList<Prompt::Reply> script;
    std::function<void()> onQuestion;
};
