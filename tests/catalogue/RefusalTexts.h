#pragma once

#include <QString>

// What the catalogue tells of a write refused under its locks because a row it rests on changed
// meanwhile; kind "Agent", "Category" or "Product", each row named as the window shows it.
namespace RefusalTexts
{
inline QString Pronoun(const QString &kind)
{
    return kind == "Agent" ? "he" : "it";
}

inline QString NotActive(const QString &kind, const QString &name)
{
    return kind + " \"" + name + "\" is not active any more: " + Pronoun(kind)
           + " may have been deactivated by another user.";
}

inline QString Gone(const QString &kind, const QString &name)
{
    return kind + " \"" + name + "\" no longer exists: " + Pronoun(kind) + " may have been deleted by another user.";
}

// A change of a product whose row is gone, refused before its locks.
inline const QString productGone =
    "The product no longer exists: it may have been finalized or deleted by another user.";

// A change of the product, or of a row of it, once its pair's finalization has begun.
inline QString ProductPartlyFinalized(const QString &name)
{
    return "The transaction of product \"" + name
           + "\" has been partly finalized, so the product cannot be changed any more.\n\nPlease \"Finalize\" the "
             "transaction again to complete its finalization.";
}

// A change of the product that it may not take while in an open transaction.
inline QString ProductPaired(const QString &name)
{
    return "Product \"" + name
           + "\" is in an open transaction now: it may have been paired by another user.\n\nPlease \"Abort\" its "
             "transaction first to change the product.";
}

// parent, which was to take moved, lies in moved's subtree now.
inline QString Below(const QString &kind, const QString &parent, const QString &moved)
{
    return kind + " \"" + parent + "\" is below " + kind.toLower() + " \"" + moved + "\" now: " + Pronoun(kind)
           + " may have been moved by another user.\n\nYou cannot move a parent under a child.";
}
}
