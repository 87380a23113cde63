/*
 * Checks, under the caller's table locks, that the rows a write hangs something under still exist
 * and still allow it, throwing EQZRefused with a message for the user when they do not. Quoted and
 * Pronoun shape those messages. The ActiveAgain and NameTaken functions only build text, which
 * callers show or hand to NameFree as its clash. Write runs a change through QZChange::Attempt and
 * rereads when it is refused.
 */
#include "catalogue/QZParentsUnit.h"

#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"

namespace
{
// Example: Quoted("Agent", "x") gives Agent "x", with the name in double quotes.
QString Quoted(const QString &kind, const QString &name)
{
    return kind + " \"" + name + "\"";
}

QString Pronoun(const QString &kind)
{
    // Only the exact kind "Agent" takes "he"; "Category", "Product" and any other kind take "it".
    return kind == "Agent" ? "he" : "it";
}
}

namespace QZParents
{
QZAgentRow Agent(int id, const QString &name, bool activeOnly)
{
    const auto agent = QZAgentsStore::Row(id);
    // A row without its path is one an add left behind.
    if (!agent || agent->path.isEmpty())
        throw EQZRefused(Quoted("Agent", name) + " no longer exists: he may have been deleted by another user.");
    // The path's segments are ids: "/1/5/9/" splits into "", "1", "5", "9", "", so user 5 finds
    // agent 9 among his own. A current user id of 0 is refused outright.
    if (mainConfig->currentUserId == 0 || !agent->path.split('/').contains(QString::number(mainConfig->currentUserId)))
        throw EQZRefused(Quoted("Agent", name) + " is no longer one of your agents.");
    // An active value of 0 or below counts as inactive.
    if (activeOnly && agent->active <= 0)
        throw EQZRefused(Quoted("Agent", name)
                         + " is not active any more: he may have been deactivated by another user.");
    return *agent;
}

QZAgentRow ParentOf(const QZAgentRow &agent)
{
    // Only existence is checked here: the parent is tested neither against the user's subtree nor
    // for being active.
    const auto parent = QZAgentsStore::Row(agent.parentId);
    if (!parent || parent->path.isEmpty())
        throw EQZRefused("The parent of agent \"" + agent.username
                         + "\" no longer exists: he may have been deleted by another user.");
    return *parent;
}

void TakesRank(const QZAgentRow &agent, int rank)
{
    // Only rank 0 (Administrator) needs checks; any other rank passes without reading anything.
    if (rank != 0)
        return;
    if (agent.rank != 0)
        throw EQZRefused(Quoted("Agent", agent.username)
                         + " is not an \"Administrator\" any more: his rank may have been changed by another user.");
    // Once the agent is an Administrator, the logged-in user must be one too.
    Administrator();
}

void TakesAgent(const QZAgentRow &agent, const QZAgentRow &moved)
{
    // Refused only when an Administrator would go under a non-Administrator; every other pairing
    // of ranks passes.
    if (moved.rank == 0 && agent.rank != 0)
        throw EQZRefused(Quoted("Agent", agent.username) + " is a \"User\" and " + Quoted("agent", moved.username)
                         + " an \"Administrator\" now: their ranks may have been changed by another user.\n\n"
                           "You cannot move an user with rank \"Administrator\" under an user with rank \"User\".");
}

void Administrator()
{
    if (!QZChecks::IsAdministrator())
        throw EQZRefused("Your rank is not \"Administrator\" any more: it may have been changed by another user.");
}

void ActiveAdministrator(const QString &refusal)
{
    if (!QZChecks::IsActiveAdministrator())
        throw EQZRefused(refusal);
}

QString Category(int id, const QString &name, bool activeOnly)
{
    return CategoryRow(id, name, activeOnly).path;
}

QZCategoryRow CategoryRow(int id, const QString &name, bool activeOnly)
{
    const auto category = QZCategoriesStore::Row(id);
    if (!category || category->path.isEmpty())
        throw EQZRefused(Quoted("Category", name) + " no longer exists: it may have been deleted by another user.");
    if (activeOnly && category->active <= 0)
        throw EQZRefused(Quoted("Category", name)
                         + " is not active any more: it may have been deactivated by another user.");
    return *category;
}

void Outside(const QString &kind, int movedId, const QString &movedName, const QString &parentPath,
             const QString &parentName)
{
    // The id has a slash on each side, so moved id 7 matches "/1/7/12/" but not "/1/17/". The
    // moved row's own path also matches, so a row cannot go under itself, and the top path "/"
    // never matches.
    if (parentPath.contains("/" + QString::number(movedId) + "/"))
        throw EQZRefused(Quoted(kind, parentName) + " is below " + Quoted(kind.toLower(), movedName) + " now: "
                         + Pronoun(kind) + " may have been moved by another user.\n\nYou cannot move a parent "
                         "under a child.");
}

void NameFree(bool taken, const QString &clash)
{
    if (taken)
        throw EQZRefused(clash);
}

QString ActiveAgain(const QString &kind, const QString &name)
{
    return Quoted(kind, name) + " is active again: " + Pronoun(kind) + " may have been activated by another user.";
}

QString ProductNameTaken(const QString &name)
{
    return "This product name \"" + name + "\" already exists.\nPlease choose other \"Product Name\".";
}

QString UserNameTaken(const QString &name)
{
    return "This user name \"" + name + "\" is already in use.\n\nPlease choose other \"User Name\".";
}

QString CategoryNameTaken(const QString &name)
{
    return "This category name \"" + name + "\" is already in use.\n\nPlease choose other \"Category Name\".";
}

bool Write(const QString &scope, const QString &partly, const std::function<void()> &change,
           const std::function<void()> &reread)
{
    const QZChange::Outcome outcome = QZChange::Attempt(scope, partly, change);
    // Only a Refused outcome rereads; any outcome other than Written returns false.
    if (outcome == QZChange::Outcome::Refused)
        reread();
    return outcome == QZChange::Outcome::Written;
}
}
