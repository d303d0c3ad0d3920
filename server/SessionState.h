#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace korva::server {

class BackgroundVerification;

//! One reason why an online accounting posting failed, recorded by the server until the client
//! asks for it to be written to KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO.
struct Inconsistency {
    double codigoEmpresa = 0;
    QDateTime data;
    double chave = 0;
    QString especie;
    QString documento;
    QString descricaoErro;
};

//! The languages the server names months and days in.
enum class NlsLanguage { American, BrazilianPortuguese };

//! What the stand-in keeps per database session, as Oracle keeps package state per session.
struct SessionState {
    QString user;                                         // the session's user, upper case
    QString folder;                                       // the stand-in folder the session opened
    std::chrono::milliseconds busyTimeout{10000};         // the session's wait for another's lock
    std::shared_ptr<BackgroundVerification> verification; // of the files still being checked, or null
    std::optional<double> empresa;                        // set by PKG_KORVA.SET_EMPRESA
    bool nlsParametersSet = false;                        // set by SET_NLS_PARAMETERS
    NlsLanguage nlsLanguage = NlsLanguage::American;      // language of TO_CHAR without NLS argument
    bool roleEnabled = false;                             // KORVA_USER enabled with its password
    std::vector<Inconsistency> pendingInconsistencies;    // of the last failed accounting posting
};

} // namespace korva::server
