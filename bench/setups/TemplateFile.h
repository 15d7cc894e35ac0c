// Templates of variants and returned work as setup files: the "vary" section of a template
// (version 2 of the format; version-1 files read as before) and the readings a student's saved
// setup holds in "results", which a check needs and the window ignores on opening.
#pragma once

#include "SetupFile.h"
#include "Variants.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct TSetupTemplateResult
{
    std::optional<TSetup> Setup; // with its Results when the file holds sound ones
    std::vector<TVaryRule> Vary; // in the order of their paths
    QString Fault;
};

// A setup file with its "vary" rules, each checked against its field; any fault refuses the
// whole file, the path of the fault named ("vary.gain.step: 0 — …").
TSetupTemplateResult ParseSetupTemplateJson(const QByteArray &bytes);
TSetupTemplateResult ReadSetupTemplate(const QString &path);

// A returned setup with its results: a "results" section that is not sound is a fault.
TSetupTemplateResult ReadReturnedWork(const QString &path);

// The file of a setup and its rules: version 2 with a "vary" section when there are rules,
// otherwise what SetupJson writes.
QByteArray SetupTemplateJson(const TSetup &setup, const std::vector<TVaryRule> &vary);
