#include "codesense_contract.h"

namespace velkora::host::test
{

INSTANTIATE_TEST_SUITE_P(
    Memory, CodeSenseContract,
    ::testing::Values(ControlKind{
        "memory", [](const QString &text) { return std::make_shared<MemoryEditorControl>(text); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace velkora::host::test
