import { create } from 'zustand';
import { onProgressInfo } from '../platform/events';
import type { ProgressInfo } from '../platform/records';
import { firstTask, useTaskQueue } from './taskQueueStore';
import { throttle } from './throttle';

export interface ProgressRecord {
  state: 'waiting' | ProgressInfo['state'];
  current: number;
  total: number;
  // Bytes per second.
  speed: number;
}

export const WAITING: ProgressRecord = { state: 'waiting', current: 0, total: 0, speed: 0 };

interface ProgressStore {
  records: Partial<Record<string, ProgressRecord>>;
}

export const useProgressStore = create<ProgressStore>(() => ({ records: {} }));

export const useProgress = (taskUUID: string | undefined) =>
  useProgressStore((store) => (taskUUID ? store.records[taskUUID] : undefined));

export function setProgress(taskUUID: string, record: ProgressRecord): void {
  useProgressStore.setState(({ records }) => ({ records: { ...records, [taskUUID]: record } }));
}

export function percentage(record: ProgressRecord | undefined): number | undefined {
  return record && record.total > 0 ? (record.current / record.total) * 100 : undefined;
}

export const SPEED_WINDOW_MS = 3000;

interface Sample {
  bytes: number;
  time: number;
}
const samples = new Map<string, { samples: Sample[]; speed: number }>();

// The speed over the samples of the last three seconds; between usable samples it keeps its last value.
export function sampleSpeed(taskUUID: string, bytes: number, now = performance.now()): number {
  const entry = samples.get(taskUUID) ?? { samples: [], speed: 0 };
  samples.set(taskUUID, entry);
  entry.samples.push({ bytes, time: now });
  entry.samples = entry.samples.filter(({ time }) => time >= now - SPEED_WINDOW_MS);
  const oldest = entry.samples[0]!;
  const newest = entry.samples[entry.samples.length - 1]!;
  const span = (newest.time - oldest.time) / 1000;
  if (entry.samples.length < 2 || span <= 0) return entry.speed;
  entry.speed = (newest.bytes - oldest.bytes) / span;
  return entry.speed;
}

export function forgetProgress(taskUUID: string): void {
  samples.delete(taskUUID);
  useProgressStore.setState(({ records }) => {
    const { [taskUUID]: _removed, ...rest } = records;
    return { records: rest };
  });
}

export function forgetSamples(taskUUID: string): void {
  samples.delete(taskUUID);
}

// Events belong to the task that runs: the core runs one long operation of the queue at a time.
export function applyProgress(payload: ProgressInfo): void {
  const task = firstTask(useTaskQueue.getState());
  if (!task) {
    console.warn('Received a payload but no current task is loaded.');
    return;
  }
  const { state, total, current } = payload;
  const speed = state === 'downloading' ? sampleSpeed(task.taskUUID, current) : 0;
  setProgress(task.taskUUID, { state, total, current, speed });
}

export const PROGRESS_THROTTLE_MS = 25;

// Registered once as the front end loads, for its whole run.
export function listenToProgress(): Promise<() => void> {
  return onProgressInfo(throttle(applyProgress, PROGRESS_THROTTLE_MS));
}
