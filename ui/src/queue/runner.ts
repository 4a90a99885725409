import { cancelTask } from '../platform/commands';
import { isCancelled } from '../platform/cancelled';
import { WAITING, forgetProgress, forgetSamples, setProgress } from './progressStore';
import { showError } from './showError';
import { firstTask, useTaskQueue, type Task } from './taskQueueStore';

const queue = () => useTaskQueue.getState();

// The runner is started by the task that finds the queue empty; a task added behind others waits.
export function enqueueTask(task: Task): void {
  queue().add(task);
  if (firstTask(queue()) === task) void runQueue();
}

// Strictly one task at a time, in the order they were added, until the queue is empty.
export async function runQueue(): Promise<void> {
  for (let task = queue().next(); task; task = queue().next()) {
    task.startedAt = new Date();
    forgetSamples(task.taskUUID);
    setProgress(task.taskUUID, WAITING);
    try {
      await task.start();
      forgetProgress(task.taskUUID);
      task.onFinish?.();
    } catch (error) {
      if (isCancelled(error)) {
        forgetProgress(task.taskUUID);
        task.onCancel?.();
      } else {
        task.onError?.(error);
        void showError(error);
        console.error(error);
      }
    }
  }
}

// The running task is asked to stop through the core and leaves when its command ends; a waiting one
// leaves at once, and the core never hears of it.
export async function cancelQueuedTask(task: Task): Promise<void> {
  if (firstTask(queue()) === task) {
    try {
      await cancelTask();
    } catch (error) {
      console.error('Failed to signal cancel:', error);
    }
    return;
  }
  forgetProgress(task.taskUUID);
  queue().remove(task);
  task.onCancel?.();
}
