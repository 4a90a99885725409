import { describe, expect, it } from 'vitest';
import { formatBytes, formatSpeed } from './format';
import { progressLabel } from './ProgressText';
import type { ProgressRecord } from './progressStore';

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '2 KB'],
    [1024 * 1024 - 1, '1024 KB'],
    [1024 * 1024, '1.00 MB'],
    [5.5 * 1024 * 1024, '5.50 MB'],
    [1024 ** 3, '1.00 GB'],
    [12.345 * 1024 ** 3, '12.35 GB'],
  ])('%d bytes read %s', (bytes, text) => expect(formatBytes(bytes)).toBe(text));
});

describe('formatSpeed', () => {
  it.each([
    [-5, '—'],
    [0, '—'],
    [0.4, '0 B/s'],
    [512, '512 B/s'],
    [1024, '1.0 KB/s'],
    [1536, '1.5 KB/s'],
    [2.25 * 1024 * 1024, '2.3 MB/s'],
    [1.5 * 1024 ** 3, '1.50 GB/s'],
  ])('%d bytes a second read %s', (speed, text) => expect(formatSpeed(speed)).toBe(text));
});

describe('progress text', () => {
  const downloading = (current: number, total: number, speed = 0): ProgressRecord => ({ state: 'downloading', current, total, speed });
  it.each<[string, ProgressRecord | undefined, string | undefined, boolean, string, string?, string?]>([
    ['no record, the default', undefined, undefined, false, 'Loading'],
    ['no record, the caller’s default', undefined, 'Updating', true, 'Updating'],
    ['waiting', { state: 'waiting', current: 0, total: 0, speed: 0 }, undefined, false, 'Queued'],
    ['checking', { state: 'checking', current: 1, total: 9, speed: 0 }, undefined, false, 'Checking files...'],
    ['installing', { state: 'installing', current: 0, total: 0, speed: 0 }, undefined, true, 'Installing'],
    ['verifying', { state: 'verifying', current: 3, total: 9, speed: 0 }, undefined, false, 'Verifying'],
    ['a download, full', downloading(512 * 1024, 2 * 1024 * 1024, 1536), undefined, false, 'Downloading 25%', '512 KB / 2.00 MB', '1.5 KB/s'],
    ['a download of unknown size, full', downloading(2048, 0), undefined, false, 'Downloading 0%', '2 KB / 0 B', '—'],
    ['a download, compact', downloading(2, 3, 2048), undefined, true, '67% (2.0 KB/s)'],
  ])('%s', (_name, record, fallback, compact, text, sizes, speed) => {
    const label = progressLabel(record, fallback, compact);
    expect(label.text).toBe(text);
    expect(label.sizes).toBe(sizes);
    expect(label.speed).toBe(speed);
  });
});
