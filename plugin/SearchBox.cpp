/*
 * Joins a line edit to its completer, which reports a chosen instrument through doSearch; the box
 * passes it on as sigSearch.
 */
#include "SearchBox.h"

#include "SearchCompleter.h"

#include <QAction>

// m_indexFlag must be initialised before m_completer, whose constructor reads it through
// IndexFlag().
SearchBox::SearchBox(QWidget* parent, int indexFlag)
    : QLineEdit(parent)
    , m_indexFlag(indexFlag)
    , m_completer(new SearchCompleter(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void SearchBox::doSearch(QString market, QString code, QString name, QString exchange)
{
    emit sigSearch(market, code, name, exchange);
}

void SearchBox::showLeadingIcon(bool show)
{
    m_completer->m_searchAction->setVisible(show);
}
