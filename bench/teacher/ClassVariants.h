// A class's variants of a task: the variant files of a template written into a folder beside
// the answer key, key.csv (the varied values and, for each variant, the expected СКО and ИПВ
// readings with their spread from run to run), and the key read back for a check.
#pragma once

#include "Variants.h"
#include "WorkCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

struct TKeyRow
{
    int Number = 0;
    QString File; // the variant's file name in the key's folder
    QString Title;
    QStringList Values; // the varied values as the key writes them
    TReadingExpectations Expected;
};

struct TClassVariants
{
    std::vector<TVaryRule> Rules;
    std::vector<TVariant> Variants;
    std::vector<TKeyRow> Key;
    QString Fault;
};

// "variant-01.sblab" … with as many digits as the count needs (two at least).
QString VariantFileName(int number, int count);

// The variants of the template and their expectations, on the thread pool; progress gets the
// variants done so far, cancel stops the work (Fault then says so).
TClassVariants ComputeClassVariants(const TSetup &setup, const std::vector<TVaryRule> &rules,
                                    int count, std::uint64_t seed,
                                    const std::function<void(int done)> &progress = {},
                                    const std::atomic<bool> *cancel = nullptr);

// key.csv: variant,file,title, the rules' paths, rms_expected_mV,rms_sd_mV,
// ipv_expected_per_mV,ipv_sd_per_mV,sd_source.
QByteArray KeyCsv(const TClassVariants &variants);

// Writes every variant file and key.csv into folder (made when missing). A folder that holds a
// key or variant files already is refused, so an earlier class's files are never replaced.
// A fault naming the file, or an empty text.
QString WriteClassVariants(const QString &folder, const TClassVariants &variants);

struct TClassKey
{
    QString Folder; // where the variant files are
    std::vector<TKeyRow> Rows;
    QString Fault;
};

TClassKey ReadClassKey(const QString &path);
