/*
 * Provides the one CPU math engine, made on first use, and fills a network from a file that is
 * read before it is parsed.
 */
#include "Platform/Classification/DnnWrapper.h"

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"

namespace Pagora {

Morlen::IMathEngine& CMathEngineOwner::GetMathEngine()
{
    static const std::unique_ptr<Morlen::IMathEngine> engine = Morlen::CreateCpuMathEngine();
    return *engine;
}

void DnnTools::CDnnWrapper::Load(const std::string& path)
{
    Korv::CArchive archive = Korv::CArchive::ForLoading(path, Korv::ReadFile(path));
    Dnn.Serialize(archive);
}

} // namespace Pagora
