#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace korva::db {

//! A statement's text as the windows rewrite it: the base statement, the filter section and the
//! ordering section, each a run of lines. Two comment lines mark the sections: the ordering section
//! starts at the last line that holds the ORDER BY marker and runs to the end of the text; the filter
//! section starts at the last line that holds the WHERE marker, when that line comes before the
//! ordering section, and runs up to it. A marker on the very first line counts as absent. Filters,
//! searches and title sorting each replace their own section and render the text back.
//!
//! @code
//! db::StatementSections sections(query.sql());
//! sections.setOrdering({StatementSections::orderByMarker(), QStringLiteral("ORDER BY \"NOME\"")});
//! query.setSql(sections.lines());
//! @endcode
class KORVA_DB_EXPORT StatementSections {
public:
    static QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }
    static QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

    explicit StatementSections(const QStringList& lines);

    const QStringList& base() const { return m_base; }
    //! From the WHERE marker line up to the ordering section; empty when there is no filter section.
    const QStringList& filter() const { return m_filter; }
    //! From the ORDER BY marker line to the end; empty when there is no ordering section.
    const QStringList& ordering() const { return m_ordering; }
    bool hasOrdering() const { return !m_ordering.isEmpty(); }

    void setFilter(QStringList lines) { m_filter = std::move(lines); }
    void setOrdering(QStringList lines) { m_ordering = std::move(lines); }

    //! The base, the filter section and the ordering section, in this order.
    QStringList lines() const { return m_base + m_filter + m_ordering; }

    //! A statement's text cut at its first "where" and its first "order by" (letter case ignored, an
    //! occurrence inside a longer word counts), as the multi-selection dialog's title sort reads the
    //! caller's own statement, which carries no marker lines.
    struct Keywords {
        QString head;     //!< the text before the first keyword found
        QString where;    //!< after "where " up to "order by"; without "order by", to the end
        QString ordering; //!< after "order by " to the end
    };
    //! text is the statement with every line ending in a line break; the final break is not part of
    //! the last section.
    static Keywords atKeywords(const QString& text);

private:
    QStringList m_base;
    QStringList m_filter;
    QStringList m_ordering;
};

} // namespace korva::db
