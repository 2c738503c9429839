#pragma once

#include <QtGlobal>
#include <functional>

class TKVBookHost;

// The project windows open one another through these entries: the projects
// book and its card on one side, a project's bill of material on the other.
// Each side sets its entries when the program starts (in
// KVInstallStockServices); a command whose entry is not set stays disabled.
struct TKVProjectServices
{
    // The bill of material of the project (its items window); an open one
    // is brought to the front.
    std::function<void(TKVBookHost &, quint32 AProjectId)> Items;
    // The project card: the project AId (with ACopy a new project filled
    // from it), or a new project (AId 0). An open card is brought forward.
    std::function<void(TKVBookHost &, quint32 AId, bool ACopy)> Card;
    // Tells the windows of a project's items that the project's record
    // changed (name, status, planned or built counts) or that a write-off
    // changed stock counts; they re-read what they show of it.
    std::function<void(TKVBookHost &, quint32 AProjectId)> ProjectChanged;
    // What must be bought across all projects in progress, summed per
    // element type (the "Дефицит" window); an open one is brought forward.
    std::function<void(TKVBookHost &)> Deficit;
};
TKVProjectServices &KVProjectServices();
