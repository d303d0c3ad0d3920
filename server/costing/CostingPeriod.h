#pragma once

#include <QDate>
#include <QtGlobal>

namespace korva::server::costing {

//! A row of KORVA_CST.APURACAO_CUSTO as the costing routines need it: the key, the head-office
//! company, the whole days it covers and its two state flags.
struct CostingPeriod {
    double id = 0;
    qint64 empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool calculated = false;
    bool closed = false;
};

} // namespace korva::server::costing
