import { closeDialog, useDialogStore } from '../dialogs/dialogStore';
import { forgetEditionInfo } from '../editions/editionInfoCache';
import { useStatusStore } from '../editions/statusStore';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { useProgressStore } from '../queue/progressStore';
import { useTaskQueue } from '../queue/taskQueueStore';
import { removeFakeBridge } from './fakeBridge';

// Every edition and queue test ends with the stores as the front end starts them.
export function resetEditionStores(): void {
  removeFakeBridge();
  useStatusStore.setState({ statuses: {} });
  useTaskQueue.setState({ tasks: [] });
  useProgressStore.setState({ records: {} });
  useDownloadHistory.getState().clearHistory();
  forgetEditionInfo();
  if (useDialogStore.getState().open) closeDialog();
}
