#pragma once
// A real main window on a data folder of its own, at a fixed place and size, for the frame's
// window tests. prepareSettings runs before the data files load, prepareData after them.

#include <functional>
#include <memory>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"

namespace qv::test {

struct TestFrame {
    TempDir dir;
    std::unique_ptr<TMyRegistry> settings;
    std::unique_ptr<TQV> data;
    std::unique_ptr<CProgramObjects> objects;  // outlives the frame
    std::unique_ptr<TMainFrm> frame;

    explicit TestFrame(const std::function<void(TMyRegistry&)>& prepareSettings = {},
                       const std::function<void(TMyRegistry&, TQV&)>& prepareData = {}) {
        settings = std::make_unique<TMyRegistry>(dir.path(), true);
        settings->open = 0;
        settings->windowX = 10;
        settings->windowY = 10;
        settings->windowWidth = 900;
        settings->windowHeight = 600;
        if (prepareSettings) prepareSettings(*settings);
        CResource resources(QV_RESOURCES_DIR);
        data = std::make_unique<TQV>(*settings, resources);
        if (prepareData) prepareData(*settings, *data);
        objects = std::make_unique<CProgramObjects>(*settings, *data);
        frame = std::make_unique<TMainFrm>(*settings, *data, *objects);
    }
};

}  // namespace qv::test
