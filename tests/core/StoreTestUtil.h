#pragma once
// Documents for the store tests: a users or common file from its text, and the same document
// as it comes back after saving (rendered to the file's bytes and read again).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CXMLWraper.h"

namespace qv::test {

inline std::unique_ptr<CXMLWraper> DocumentOf(const std::string& xml) {
    auto doc = std::make_unique<CXMLWraper>();
    EXPECT_TRUE(doc->LoadFromBytes(xml)) << xml;
    return doc;
}

inline std::unique_ptr<CXMLWraper> SavedAndRead(const CXMLWraper& doc) { return DocumentOf(doc.RenderBytes()); }

}  // namespace qv::test
