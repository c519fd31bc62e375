/*
 * Carries the four-byte block between the panels and the bridge and reports how each transfer
 * ended. On the way out, WriteCommand encodes the panels, WriteAndVerify sends the block and reads
 * it back, and MessageFor picks the text to show. On the way in, ReadBridgeBlock fetches the block
 * and ReadCommand applies it to the panels. Both ways set the register pointer before reading and
 * check that a reply is valid before using its data.
 */
#include "panels/ReadWriteCommands.h"

#include "MessageBoxTypes.h"
#include "TextIds.h"
#include "device/I2cTransport.h"
#include "panels/ConfigBlock.h"

namespace pendrel {

WriteOutcome WriteAndVerify(DongleKit& kit, const Connection& connection, const BridgeConfigBlock& block)
{
    const DongleHandle handle = connection.dongleHandle;
    const std::uint8_t bridge = connection.bridgeAddress;
    const BridgeBlock bytes = block.Bytes();

    // Either failure ends the Write here, so a read-back outcome implies that the block was sent
    // and answered.
    switch (I2cWriteBlock(kit, handle, bridge, bytes)) {
    case I2cResult::SendFailed: return WriteOutcome::BlockNotSent;
    case I2cResult::NoReply: return WriteOutcome::BlockNotAnswered;
    case I2cResult::Ok: break;  // the reply's content says nothing we rely on
    }
    // I2cReadBlock takes no register argument, so the pointer must be set before it.
    I2cSetRegisterPointer(kit, handle, bridge);
    const I2cBlockRead readBack = I2cReadBlock(kit, handle, bridge);
    switch (readBack.result) {
    case I2cResult::SendFailed: return WriteOutcome::ReadBackNotSent;
    case I2cResult::NoReply: return WriteOutcome::ReadBackNotAnswered;
    case I2cResult::Ok: break;
    }
    // Data bytes the bus did not move are not the bridge's: they cannot confirm the Write.
    if (!readBack.IsValidBlock()) return WriteOutcome::ReadBackIncomplete;
    // All four bytes must match; a single differing byte gives ReadBackDiffers.
    return readBack.data == bytes ? WriteOutcome::Verified : WriteOutcome::ReadBackDiffers;
}

CommandMessage MessageFor(WriteOutcome outcome)
{
    // A missing reply gives the read error text, even when it was the block that went unanswered.
    // The remaining failures break out to the transfer error below.
    switch (outcome) {
    case WriteOutcome::Verified: return {IDS_TRANSFER_OK, kMessageBoxIconInformation};
    case WriteOutcome::BlockNotAnswered:
    case WriteOutcome::ReadBackNotAnswered: return {IDS_READ_ERROR, kMessageBoxIconError};
    case WriteOutcome::BlockNotSent:
    case WriteOutcome::ReadBackNotSent:
    case WriteOutcome::ReadBackIncomplete:
    case WriteOutcome::ReadBackDiffers: break;
    }
    return {IDS_TRANSFER_ERROR, kMessageBoxIconError};
}

WriteOutcome WriteCommand(DongleKit& kit, const Connection& connection, const FunctionPanels& panels,
                          const ShowLocalizedMessageFn& showMessage)
{
    // The panels are encoded once, before any transfer, so the bytes sent and those compared come
    // from the same state.
    return WriteBlockCommand(kit, connection, EncodeConfigBlock(panels), showMessage);
}

WriteOutcome WriteBlockCommand(DongleKit& kit, const Connection& connection, const BridgeConfigBlock& block,
                               const ShowLocalizedMessageFn& showMessage)
{
    const WriteOutcome outcome = WriteAndVerify(kit, connection, block);
    const CommandMessage message = MessageFor(outcome);
    showMessage(message.textId, message.type);
    return outcome;
}

BlockRead ReadBridgeBlock(DongleKit& kit, const Connection& connection)
{
    I2cSetRegisterPointer(kit, connection.dongleHandle, connection.bridgeAddress);
    const I2cBlockRead read = I2cReadBlock(kit, connection.dongleHandle, connection.bridgeAddress);
    switch (read.result) {
    // Failures carry a default block of four zero bytes, which could pass for real settings with
    // mode 0, so callers must test the outcome first.
    case I2cResult::SendFailed: return {ReadOutcome::RequestNotSent, {}};
    case I2cResult::NoReply: return {ReadOutcome::NoReply, {}};
    case I2cResult::Ok: break;
    }
    if (!read.IsValidBlock()) return {ReadOutcome::InvalidBlock, {}};
    return {ReadOutcome::Applied, BridgeConfigBlock::FromBytes(read.data)};
}

BlockRead ReadCommand(DongleKit& kit, const Connection& connection, FunctionPanels& panels)
{
    const BlockRead read = ReadBridgeBlock(kit, connection);
    if (read.outcome == ReadOutcome::Applied) ApplyConfigBlock(panels, read.block);
    return read;
}

}  // namespace pendrel
