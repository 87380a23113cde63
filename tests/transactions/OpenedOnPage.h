#pragma once

#include "foundation/MainUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"

#include <QPushButton>

// Ana's priced Cottage opened with her Mansion on the Transaction page, as she opens them after
// she logged in: the question to initiate the transaction is answered Yes.
inline void OpenCottageWithMansion(ProgramWorld &world, const TransactionsScene &scene, ScriptedPrompt &prompt)
{
    world.LogInAs(scene.ana);
    scene.Price(scene.cottage, "100");
    TransactionsScene::Select(TransactionsScene::Node("Mansion"));
    prompt.Answer(Prompt::Answer::Yes);
    TransactionsScene::DropOn(TransactionsScene::Node("Cottage"));
    MainForm->BitBtn22->click();
}
