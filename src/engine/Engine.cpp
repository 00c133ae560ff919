#include "engine/Engine.h"

#include "engine/HeaderCheck.h"
#include "engine/SettingsFileReader.h"
#include "platform/ChoiceList.h"

namespace tabrelo {

Engine::Engine(const std::string& exeFolder, FileOpener& opener) : context_(opener) {
    context_.settingsPath = exeFolder + "Conf.ini";
    // Read raw: a missing "Conf.ini" leaves them empty rather than filling a file name with the
    // catalogue's fallback text.
    const SettingsFileReader startup(context_.settingsPath);
    context_.names.table = startup.RawValue("Fisierul Curent", "PotecaDBF");
    context_.names.logFolder = startup.RawValue("Path", "Log Path");
    context_.names.backupFolder = startup.RawValue("Path", "OldDBF Path");
    context_.settings.repairInPlace = false;
}

Engine::~Engine() = default;

bool Engine::OpenDbf(const std::string& path) {
    openResult_ = OpenTableFile(table_, context_, path);
    return openResult_ == OpenResult::Opened;
}

void Engine::CloseDbf() { CloseTable(table_); }

PassResult Engine::CheckHeader(Operation operation) {
    HeaderCheck(table_, context_).Run(operation);
    return LastPassResult();
}

void Engine::FillCharFields(ChoiceList& combo) {
    const int remembered = combo.selectedIndex();
    combo.clearItems();
    CheckHeader(Operation::Silent);
    if (!table_.header.HdrFatal && table_.IsOpen()) {
        for (const FieldEntry& field : table_.fields) {
            if (field.Type == 'C') combo.addItem(field.Name);
        }
    }
    const int count = combo.itemCount();
    if (count == 0) return;
    combo.setSelectedIndex(remembered >= 0 && remembered < count ? remembered : 0);
}

}  // namespace tabrelo
