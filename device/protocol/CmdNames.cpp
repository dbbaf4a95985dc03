#include "protocol/CmdNames.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct CmdName {
    uint8_t command;
    const char* description;
};

constexpr std::array<CmdName, 27> kCmdNames = {{
    {0xE1, "获取设置设备模式信息 E1"},
    {0xE2, "获取设备版本信息 和 Mode 信息 E2"},
    {0xEA, "获取设备版本信息 和 Mode 信息 EA"},
    {0xD6, "获取设备基础配置"},
    {0x0B, "获取 KVZR 版本号"},
    {0xFA, "查询是否是无线连接"},
    {0xFF, "不支持该指令"},
    {0xEF, "获取设备唯一UUID"},
    {0x19, "设置测试模式"},
    {0xFD, "手柄通知上位机宏录制每帧数据"},
    {0xD7, "写入配置参数"},
    {0x0E, "修改配置保存指令"},
    {0xD8, "写入宏定义配置指令"},
    {0x02, "手柄数据格式"},
    {0xFC, "宏录制"},
    {0x1B, "校准模式设置"},
    {0x1A, "重置设备"},
    {0xF6, "Xinput 回报率"},
    {0xF7, "摇杆步进精度/获取星闪JL模式"},
    {0xF8, "智能启停智能扳机锁/设置星闪JL模式"},
    {0x86, "APP 开始MCU升级模式"},
    {0x88, "APP 发送升级包"},
    {0xD3, "获取配置大小"},
    {0x04, "获取电量"},
    {0x05, "开启更新类型，切换U盘升级模式"},
    {0xE5, "获取设备MAC地址"},
    {0xD2, "设置是否接收手柄按键信息"},
}};

}  // namespace

const char* GetCmdName(uint8_t command) {
    const auto found = std::find_if(std::begin(kCmdNames), std::end(kCmdNames),
                                    [command](const CmdName& entry) { return entry.command == command; });
    return found != std::end(kCmdNames) ? found->description : "Unknown Package";
}
