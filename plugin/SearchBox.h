#pragma once

#include "kestplugin_export.h"

#include <QLineEdit>

class SearchCompleter;

// The line edit in which the user types part of a stock code or name. While the user
// types, its completer asks the search back end for matching instruments and shows
// them below the box; choosing one emits sigSearch.
class KESTPLUGIN_EXPORT SearchBox : public QLineEdit
{
    Q_OBJECT

public:
    // indexFlag: 1 to find indices as well, 0 for instruments only.
    explicit SearchBox(QWidget* parent = nullptr, int indexFlag = 1);

    int IndexFlag() const { return m_indexFlag; }

    void doSearch(QString market, QString code, QString name, QString exchange);
    void showLeadingIcon(bool show);

signals:
    void sigSearch(QString sMarket, QString sCode, QString sName, QString sExchange);

private:
    const int m_indexFlag;
    SearchCompleter* m_completer; // child
};
