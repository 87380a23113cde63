#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>

// The record editors of the records subsystem, as the catalogue and the transactions tab open
// them. The records subsystem builds on the catalogue, so its start-up installs the editors
// here with Replace; until then a call does nothing.
class QZRecordsLink : public Replaceable<QZRecordsLink>
{
public:
    virtual ~QZRecordsLink() = default;

    // mode 0: the live details of a product; 1: a finalized transaction's copy. shownName: the
    // product's name as the caller shows it, which names a copy that can no longer be changed.
    virtual void ShowProductDetails(int /*productId*/, int /*mode*/, const QString & /*shownName*/ = QString()) {}
    virtual void ShowOwnerDetails(int /*productId*/, int /*mode*/, const QString & /*shownName*/ = QString()) {}
    virtual void ShowProductImages(int /*productId*/, int /*mode*/, const QString & /*shownName*/ = QString()) {}
    // The details reports of one agent, category or product (source 0: the live tables).
    virtual void PrintAgentDetails(int /*agentId*/) {}
    virtual void PrintCategoryDetails(int /*categoryId*/) {}
    virtual void PrintProductDetails(int /*productId*/, bool /*isMain*/, int /*source*/) {}
    // The Contacts page of the first tab after a login.
    virtual void InitContacts() {}

    static QZRecordsLink &Default();
};
