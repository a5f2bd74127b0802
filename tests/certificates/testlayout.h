#pragma once

#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"

#include <QString>
#include <QStringList>

// A certificate layout written by a test: its row, then its lines in the order
// they are added, one below the other and placed (none centred), in Arial 12.
class TestLayout {
public:
    TestLayout(dao::Database &db, qint32 ukRef, int orientation = 2) : m_db(db), m_ukRef(ukRef)
    {
        m_db.execute(QStringLiteral("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) "
                                    "VALUES (?1, ?2, ' ', ?3)"),
                     {ukRef, QStringLiteral("Test %1").arg(ukRef), orientation});
    }

    void line(const QString &field, const QString &defaultText = QStringLiteral(" "))
    {
        ++m_lines;
        m_db.execute(QStringLiteral("INSERT INTO Urkundezeilen (UK_REF, UKZ_Zeile, UKZ_DBField, UKZ_Fontname, "
                                    "UKZ_Fontbold, UKZ_Fontsize, UKZ_Farbe, UKZ_XPos, UKZ_YPos, UKZ_DefaultText) "
                                    "VALUES (?1, ?2, ?3, 'Arial', 0, 12, 0, 1000, ?4, ?5)"),
                     {m_ukRef, m_lines, field, 1000 + 400 * m_lines, defaultText});
    }

private:
    dao::Database &m_db;
    qint32 m_ukRef;
    int m_lines = 0;
};

// The first text of every page; "" for a page without text.
inline QStringList firstTexts(const vsp::Document &document)
{
    QStringList result;
    for (int p = 1; p <= document.PageCount(); ++p)
        result << document.pageTexts(p).value(0);
    return result;
}
