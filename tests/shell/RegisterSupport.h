#pragma once
#include "platform/db/Variant.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <QApplication>
#include <QTimer>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Shared by the register's widget tests: a data folder of its own, a fixed
// clock (2025-06-15 12:00:00, the zone fixed to UTC), rows added as the
// editors write them, and the texts of the message boxes shown.
class RegisterTest : public ::testing::Test {
protected:
    static constexpr std::time_t kNow = 1749988800;

    RegisterTest();
    ~RegisterTest() override;

    // Rows with the given ids where an id is not 0; they return the id used.
    int AddGroup(const std::string& name, int groupId = 0);
    struct Examinee {
        std::string name = "山田 太郎";
        bool male = true;
        double birthday = 34700.5; // 1995-01-01 12:00
        std::string height = "170";
        std::string weight = "65";
        std::string mobile;
        std::string company;
        int examerId = 0;
    };
    int AddExaminee(int groupId, const Examinee& e);
    int AddMeasurement(int examerId, double measDate, const std::string& height = "170", const std::string& weight = "65");
    void Execute(const std::string& sql, const std::vector<db::Variant>& params = {});
    // Every row of a query, each column as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<db::Variant>& params = {});

    // The texts of the message boxes shown since the last call.
    static std::vector<std::string> Messages();

    DataFolder folder_;
};

// Runs `act` on the modal dialog of type D once exec() has shown it.
template <typename D>
void WhenModal(std::function<void(D&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}
