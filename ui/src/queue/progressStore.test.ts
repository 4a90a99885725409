import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { PROGRESS_THROTTLE_MS, listenToProgress, sampleSpeed, useProgressStore } from './progressStore';
import { useTaskQueue, type Task } from './taskQueueStore';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
  useTaskQueue.setState({ tasks: [] });
  useProgressStore.setState({ records: {} });
});

describe('speed sampler', () => {
  it.each([
    { name: 'is 0 with one sample', samples: [[0, 1000]], speed: 0 },
    { name: 'measures over the samples', samples: [[0, 0], [1000, 1_000_000], [2000, 3_000_000]], speed: 1_500_000 },
    { name: 'forgets samples older than 3 s', samples: [[0, 0], [1000, 1000], [4000, 2000]], speed: 1000 / 3 },
    { name: 'keeps its last speed when the others are too old', samples: [[0, 0], [1000, 2000], [5000, 9000]], speed: 2000 },
    { name: 'keeps its last speed for samples at the same time', samples: [[0, 0], [1000, 500], [1000, 800], [1000, 900]], speed: 900 },
  ])('$name', ({ samples, speed }) => {
    const id = `task ${Math.random()}`;
    let last = 0;
    for (const [time, bytes] of samples) last = sampleSpeed(id, bytes!, time!);
    expect(last).toBeCloseTo(speed);
  });
});

describe('progress events', () => {
  it('go to the first task, throttled, with a speed only while downloading', async () => {
    const { emit } = installFakeBridge(() => new Promise(() => {}));
    await listenToProgress();
    const task: Task = {
      kind: 'install',
      taskUUID: 'running task',
      taskTag: 'Korvash',
      profile: 'latest',
      startedAt: null,
      start: () => new Promise(() => {}),
    };
    useTaskQueue.getState().add(task);
    const record = () => useProgressStore.getState().records[task.taskUUID];

    emit('progress_info', { state: 'downloading', total: 4000, current: 0 });
    expect(record()).toStrictEqual({ state: 'downloading', total: 4000, current: 0, speed: 0 });
    vi.advanceTimersByTime(500);
    emit('progress_info', { state: 'downloading', total: 4000, current: 1000 });
    emit('progress_info', { state: 'downloading', total: 4000, current: 2000 });
    expect(record()).toMatchObject({ current: 1000, speed: 2000 });
    vi.advanceTimersByTime(PROGRESS_THROTTLE_MS);
    expect(record()).toMatchObject({ current: 2000 });
    vi.advanceTimersByTime(500);
    emit('progress_info', { state: 'installing', total: 0, current: 0 });
    expect(record()).toStrictEqual({ state: 'installing', total: 0, current: 0, speed: 0 });
  });

  it('without a task only warn', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { emit } = installFakeBridge(async () => null);
    await listenToProgress();
    emit('progress_info', { state: 'checking', total: 3, current: 1 });
    expect(warn).toHaveBeenCalledWith('Received a payload but no current task is loaded.');
    expect(useProgressStore.getState().records).toStrictEqual({});
  });
});
